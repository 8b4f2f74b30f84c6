#include "plugin/requests/argument_checks.h"

#include "plugin/base/ticker.h"
#include "plugin/orders/accounts.h"
#include "plugin/plugin.h"
#include "protocol/zelvo_order.h"

namespace zelvo {

std::string padLeft(std::string_view text, std::size_t width) {
    std::string out;
    if (text.size() < width) out.assign(width - text.size(), ' ');
    out += text;
    return out;
}

std::optional<std::string> tickerArgument(Plugin& plugin, std::string_view argument) {
    if (argument.size() > kTickerLimit) {
        plugin.log.write("Nazwa waloru " + padLeft(argument, 20) + " zbyt długa!", std::string_view{},
                         loglevel::kUser);
        plugin.lastError.set(err::kBadParameter);
        return std::nullopt;
    }
    std::string ticker = argument.empty() ? plugin.chart.chartTicker() : upperTicker(argument);
    if (!validTicker(ticker)) {
        // no ticker at all (the chart gave none), or one with blanks, quotes or markup that would
        // break the order file and the command lines
        plugin.log.write("Błąd nazwy waloru " + ticker, std::string_view{}, loglevel::kUser);
        plugin.lastError.set(err::kBadParameter);
        return std::nullopt;
    }
    return ticker;
}

std::optional<std::string> checkTicker(Plugin& plugin, std::string_view argument) {
    auto ticker = tickerArgument(plugin, argument);
    if (ticker) plugin.lastError.clear();
    return ticker;
}

std::optional<std::string> checkAccount(Plugin& plugin, std::string_view argument, std::string_view ticker) {
    if (argument.size() > kAccountNumberLimit) {
        plugin.log.write("Numer rachunku " + padLeft(argument, 20) + " zbyt długi!", std::string_view{},
                         loglevel::kUser);
        plugin.lastError.set(err::kUnknownAccount);
        return std::nullopt;
    }
    if (argument.empty()) {
        auto chosen = plugin.accounts.accountFor(ticker);
        if (!chosen) {
            plugin.log.write("Nie można pobrać numeru rachunku", std::string_view{}, loglevel::kUser);
            plugin.lastError.set(err::kBadParameter);
            return std::nullopt;
        }
        plugin.lastError.clear();
        return chosen;
    }
    if (!validAccountNumber(argument)) {
        // no statement ever carries such a number, and it would break the order file and FIXML
        plugin.log.write("Numer rachunku " + padLeft(argument, 20) + " nieprawidłowy!", std::string_view{},
                         loglevel::kUser);
        plugin.lastError.set(err::kUnknownAccount);
        return std::nullopt;
    }
    plugin.lastError.clear();
    return std::string(argument);
}

bool checkOrderId(Plugin& plugin, std::string_view id) {
    if (id.empty()) {
        plugin.log.write("Pusty identyfikator zlecenia!", std::string_view{}, loglevel::kUser);
        plugin.lastError.set(err::kUnknownOrder);
        return false;
    }
    if (id.size() > protocol::orderLimit::ordId) {
        plugin.log.write("Identyfikator zlecenia zbyt długi!", id, loglevel::kUser);
        plugin.lastError.set(err::kUnknownOrder);
        return false;
    }
    return true;
}

}  // namespace zelvo
