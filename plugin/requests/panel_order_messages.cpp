#include "plugin/requests/panel_order_messages.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/order_lines.h"
#include "plugin/orders/order_requests.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/argument_checks.h"
#include "plugin/requests/order_placement.h"
#include "plugin/requests/parts.h"
#include "plugin/requests/state_check.h"
#include "protocol/command_texts.h"
#include "protocol/numbers.h"
#include "protocol/zelvo_order.h"

namespace zelvo {

namespace {

constexpr float kPegPrice = -2.0f;

// A price of the manual order (LIM, AKT) as the single-precision number the order carries;
// nothing for a text that is no finite number in that precision.
std::optional<float> orderPrice(std::string_view text) {
    const auto value = protocol::parseDoubleStrict(text);
    if (!value) return std::nullopt;
    const float narrowed = static_cast<float>(*value);
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

void logBadValue(Parts& parts, std::string_view attribute, std::string_view value) {
    parts.log.write("Nieprawidłowe dane zlecenia", std::string(attribute) + "=" + std::string(value),
                    loglevel::kUser);
}

// The manual order as the user asked for it, or nothing (the reason logged at level 1) when a
// value could only be sent as something the user did not ask for.
std::optional<OrderSpec> manualOrderSpec(Parts& parts, const protocol::PanelMessage& message,
                                         const std::string& limitText, const std::string& activationText,
                                         int quantity) {
    OrderSpec spec;
    spec.ticker = message.text("PAPIER").value_or(std::string());
    spec.account = message.text("ACC").value_or(std::string());
    spec.quantity = quantity;
    if (spec.ticker.empty() || spec.quantity <= 0) {
        parts.log.write("Brak nazwy waloru w zleceniu lub liczba papierów w zleceniu <= 0", std::string_view{},
                        loglevel::kUser);
        return std::nullopt;
    }
    if (!validTicker(spec.ticker)) {
        parts.log.write("Błąd nazwy waloru " + spec.ticker, message.name(), loglevel::kUser);
        return std::nullopt;
    }
    if (spec.account.size() > kAccountNumberLimit) {
        parts.log.write("Numer rachunku " + padLeft(spec.account, 20) + " zbyt długi!", std::string_view{},
                        loglevel::kUser);
        return std::nullopt;
    }
    if (!spec.account.empty() && !validAccountNumber(spec.account)) {
        parts.log.write("Numer rachunku " + padLeft(spec.account, 20) + " nieprawidłowy!", std::string_view{},
                        loglevel::kUser);
        return std::nullopt;
    }
    const auto limit = orderPrice(limitText);
    if (!limit) {
        logBadValue(parts, "LIM", limitText);
        return std::nullopt;
    }
    spec.price = *limit;
    spec.peg = *limit == kPegPrice;
    // The panel sends an empty AKT for a PEG order without a PEG limit: that is what the user
    // asked for. For any other order "0" stands for no activation, and an empty AKT is refused.
    if (activationText.empty() && spec.peg) {
        spec.activation = 0;
    } else if (const auto activation = orderPrice(activationText)) {
        spec.activation = *activation;
    } else {
        logBadValue(parts, "AKT", activationText);
        return std::nullopt;
    }
    if (message.has("WDC")) {
        const auto validUntil = message.intValue("WDC");
        if (!validUntil) {
            logBadValue(parts, "WDC", *message.text("WDC"));
            return std::nullopt;
        }
        spec.validUntil = *validUntil;
    }
    spec.date = parts.state.currentDate.load();
    spec.time = parts.securities.getTime(spec.ticker);
    return spec;
}

// The order the panel names, or nothing (logged) when its name fits orders with different IDs:
// the panel cannot tell them apart, so acting on the first might touch an order the user did
// not mean.
std::optional<protocol::zelvoOrder> orderNamedByPanel(Parts& parts, const std::string& id) {
    OrderBook::PanelNamedOrder named = parts.book.findNamedByPanel(id);
    if (named.several)
        parts.log.write("ID=" + id + " wskazuje więcej niż jedno zlecenie", std::string_view{}, loglevel::kPanelOnly);
    return std::move(named.order);
}

}  // namespace

void panelManualOrder(Parts& parts, const protocol::PanelMessage& message) {
    const int side = message.intValue("DIR").value_or(0);
    const int quantity = message.intValue("CNT").value_or(0);
    const auto limitText = message.text("LIM");
    const auto activationText = message.text("AKT");
    if (!limitText || !activationText) {
        parts.log.write("Zlecenie niekompletne " + message.text("PAPIER").value_or(std::string()) +
                            " dir=" + std::to_string(side) + ", cn=" + std::to_string(quantity),
                        std::string_view{}, loglevel::kPanelOnly);
        return;
    }

    std::string answer = protocol::cmd::ordmError();
    if (const auto spec = manualOrderSpec(parts, message, *limitText, *activationText, quantity)) {
        // the link state is asked before each side, as a formula's order would be
        if (checkState(parts) == 0 && side == orderline::kBuy) {
            if (const std::string id = placeBuy(parts, *spec); !id.empty()) answer = protocol::cmd::ordm(id);
        }
        if (checkState(parts) == 0 && side == orderline::kSell) {
            if (const std::string id = placeSell(parts, *spec); !id.empty()) answer = protocol::cmd::ordm(id);
        }
    }
    parts.panel.queueCommand(answer);
    parts.book.save();
}

void panelCancel(Parts& parts, const protocol::PanelMessage& message) {
    const std::string id = message.text("ID").value_or(std::string());
    parts.log.write("Anulata zlecenia", id, loglevel::kPanelOnly);
    const auto order = orderNamedByPanel(parts, id);
    if (!order) {
        parts.log.write("Nie można odnaleźć zlecenia ID=" + id + " ", std::string_view{}, loglevel::kPanelOnly);
        return;
    }
    // test mode: counted and reported like the other order actions, nothing sent
    if (cancelInTestMode(parts, parts.state.currentDate.load(), 0, id)) return;
    // the request checks the link state, paces itself and reports its failures
    parts.orderRequests.sendCancel(order);
}

void panelAskState(Parts& parts, const protocol::PanelMessage& message) {
    const std::string id = message.text("ID").value_or(std::string());
    const auto order = orderNamedByPanel(parts, id);
    if (!order) {
        parts.panel.sendSnd(err::kUnknownOrder, "Brak zlecenia o żądanym ID");
        return;
    }
    protocol::zelvoOrder answered;
    if (parts.orderRequests.sendStatusRequest(order, &answered) != 0) {
        parts.panel.sendSnd(protocol::snd::kActionFailed, "Nieznany stan zlecenia ID=" + id);
        return;
    }
    parts.book.reportOrder(answered);
    parts.log.write("Stan zlecenia ID=" + id + " Status=" + std::to_string(answered.status), std::string_view{},
                    loglevel::kPanelOnly);
}

}  // namespace zelvo
