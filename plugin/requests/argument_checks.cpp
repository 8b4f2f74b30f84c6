/*
 * Validates the ticker, account and order ID arguments of the formulas' functions before any
 * request is built. Each check either answers the usable value or refuses with a level-1 log line
 * and an error code in parts.state.lastError. checkTicker wraps tickerArgument and adds the
 * clearing of lastError on success; checkAccount clears it on its own success paths, and
 * checkOrderId never clears it. padLeft only shapes the rejected values inside the messages.
 */
#include "plugin/requests/argument_checks.h"

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/host/chart_calls.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/requests/parts.h"
#include "protocol/zelvo_order.h"

namespace zelvo {

// Text at least `width` long comes back unchanged; "ABC" with width 5 becomes "  ABC".
std::string padLeft(std::string_view text, std::size_t width) {
    std::string out;
    if (text.size() < width) out.assign(width - text.size(), ' ');
    out += text;
    return out;
}

std::optional<std::string> tickerArgument(Parts& parts, std::string_view argument) {
    // The length is checked before the chart is asked or the text upper-cased, so an oversized
    // argument never reaches the host.
    if (argument.size() > kTickerLimit) {
        parts.log.write("Nazwa waloru " + padLeft(argument, 20) + " zbyt długa!", std::string_view{},
                        loglevel::kUser);
        parts.state.lastError.set(err::kBadParameter);
        return std::nullopt;
    }
    // An empty argument takes the chart's ticker as it is, which is checked by validTicker only on
    // the next line.
    std::string ticker = argument.empty() ? parts.chart.chartTicker() : upperTicker(argument);
    if (!validTicker(ticker)) {
        // no ticker at all (the chart gave none), or one with blanks, quotes or markup that would
        // break the order file and the command lines
        parts.log.write("Błąd nazwy waloru " + ticker, std::string_view{}, loglevel::kUser);
        parts.state.lastError.set(err::kBadParameter);
        return std::nullopt;
    }
    return ticker;
}

std::optional<std::string> checkTicker(Parts& parts, std::string_view argument) {
    auto ticker = tickerArgument(parts, argument);
    // Only an accepted ticker clears lastError; a refusal keeps the code tickerArgument set.
    if (ticker) parts.state.lastError.clear();
    return ticker;
}

std::optional<std::string> checkAccount(Parts& parts, std::string_view argument, std::string_view ticker) {
    // An oversized account counts as an unknown account (kUnknownAccount), not as a bad parameter.
    if (argument.size() > kAccountNumberLimit) {
        parts.log.write("Numer rachunku " + padLeft(argument, 20) + " zbyt długi!", std::string_view{},
                        loglevel::kUser);
        parts.state.lastError.set(err::kUnknownAccount);
        return std::nullopt;
    }
    // No account given: the choice is left to accountFor, and its failure is reported as
    // kBadParameter rather than kUnknownAccount.
    if (argument.empty()) {
        auto chosen = parts.accounts.accountFor(ticker);
        if (!chosen) {
            parts.log.write("Nie można pobrać numeru rachunku", std::string_view{}, loglevel::kUser);
            parts.state.lastError.set(err::kBadParameter);
            return std::nullopt;
        }
        parts.state.lastError.clear();
        return chosen;
    }
    if (!validAccountNumber(argument)) {
        // no statement ever carries such a number, and it would break the order file and FIXML
        parts.log.write("Numer rachunku " + padLeft(argument, 20) + " nieprawidłowy!", std::string_view{},
                        loglevel::kUser);
        parts.state.lastError.set(err::kUnknownAccount);
        return std::nullopt;
    }
    parts.state.lastError.clear();
    return std::string(argument);
}

// Only emptiness and length are checked here; whether an order with this ID exists is left to the
// caller.
bool checkOrderId(Parts& parts, std::string_view id) {
    if (id.empty()) {
        parts.log.write("Pusty identyfikator zlecenia!", std::string_view{}, loglevel::kUser);
        parts.state.lastError.set(err::kUnknownOrder);
        return false;
    }
    if (id.size() > protocol::orderLimit::ordId) {
        parts.log.write("Identyfikator zlecenia zbyt długi!", id, loglevel::kUser);
        parts.state.lastError.set(err::kUnknownOrder);
        return false;
    }
    return true;
}

}  // namespace zelvo
