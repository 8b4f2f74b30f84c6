/*
 * Builds new orders and modifications, hands them to the order requests, and reports each outcome
 * to the panel as an order line. placeBuy and placeSell share placeOrder: test mode short-circuits
 * before any account lookup, otherwise orderAccount settles the account, the book creates the
 * order and sendOrder sends it. An empty result, whether from a refusal or a failed request, is
 * what selects the failure sound and the not-placed line. placeModify follows the same pattern for
 * a stored order.
 */
#include "plugin/requests/order_placement.h"

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/order_lines.h"
#include "plugin/orders/order_requests.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/parts.h"
#include "protocol/command_texts.h"

namespace zelvo {

using protocol::zelvoOrder;

namespace {


// testFlags is read atomically on each call, so a mode change from the panel takes effect with the
// next order.
bool testMode(const Parts& parts) { return (parts.state.testFlags.load() & kTestFlagTest) != 0; }

// The ticker and account the order will carry, or nothing (lastError set, the reason logged).
// The formulas' functions have checked both already; the panel's manual order has not.
std::optional<std::string> orderAccount(Parts& parts, const OrderSpec& spec) {
    // This repeats the ticker check for the panel's manual order, whose ticker has not passed
    // through checkTicker.
    if (!validTicker(spec.ticker)) {
        parts.log.write("Błąd nazwy waloru " + spec.ticker, std::string_view{}, loglevel::kUser);
        parts.state.lastError.set(err::kBadParameter);
        return std::nullopt;
    }
    // An empty account is replaced by accountFor's choice; nothing is answered when no account
    // fits.
    if (spec.account.empty()) {
        auto chosen = parts.accounts.accountFor(spec.ticker);
        if (!chosen) {
            // no order is built without an account: the trading application would only refuse it
            parts.log.write("Nie można pobrać numeru rachunku", spec.ticker, loglevel::kUser);
            parts.state.lastError.set(err::kBadParameter);
        }
        return chosen;
    }
    if (!validAccountNumber(spec.account)) {
        parts.log.write("Nie można znaleźć rachunku dla", spec.ticker, loglevel::kUser);
        parts.state.lastError.set(err::kUnknownAccount);
        return std::nullopt;
    }
    return spec.account;
}

std::string placeOrder(Parts& parts, int side, const OrderSpec& spec) {
    if (testMode(parts)) {
        // fetch_add answers the value before the increment, so the first test action after a zero
        // counter is reported as 1.
        const int count = parts.state.testOrderCount.fetch_add(1) + 1;
        parts.panel.queueCommand(orderline::testPlaced(side, spec.date, spec.time, spec.ticker, spec.quantity, count));
        return {};
    }

    std::string result;
    if (const auto account = orderAccount(parts, spec)) {
        protocol::NewOrderFields fields;
        fields.ticker = spec.ticker;
        fields.account = *account;
        fields.side = side;
        fields.quantity = spec.quantity;
        // A price of -2 (market, or PEG when `peg`) is sent as 0; the other values, -1 for PCR
        // included, pass unchanged.
        fields.price = spec.price == -2.0f ? 0.0f : spec.price;
        fields.stopPrice = spec.activation;
        fields.orderDate = spec.date;
        fields.orderTime = spec.time;
        fields.validUntil = spec.validUntil;
        zelvoOrder order = parts.book.newOrder(fields);
        // A PEG order with an activation above 0 gets type "G", otherwise "E"; non-PEG orders keep
        // the type newOrder gave them.
        if (spec.peg) order.setText(protocol::orderBit::ordType, spec.activation > 0 ? "G" : "E");
        // on success `order` is the book's copy of the stored order
        if (parts.orderRequests.sendOrder(order) == 0) result = orderHandle(order);
    }

    // An empty result covers both a refused ticker or account and a failed sendOrder; in either
    // case lastError holds the reason.
    if (result.empty()) {
        const std::string line = orderline::notPlaced(side, spec.date, spec.time, spec.ticker, spec.quantity);
        // The failure sound is sent first, and then the same line is queued as a command.
        parts.panel.sendSnd(protocol::snd::kActionFailed, line);
        parts.panel.queueCommand(line);
    } else {
        parts.panel.queueCommand(orderline::placed(side, spec.date, spec.time, spec.ticker, spec.quantity, result));
    }
    return result;
}

}  // namespace

std::string placeBuy(Parts& parts, const OrderSpec& spec) { return placeOrder(parts, orderline::kBuy, spec); }

std::string placeSell(Parts& parts, const OrderSpec& spec) { return placeOrder(parts, orderline::kSell, spec); }

std::string placeModify(Parts& parts, const std::optional<zelvoOrder>& order, const ModifyFields& fields) {
    if (!order) return {};
    if (testMode(parts)) {
        const int count = parts.state.testOrderCount.fetch_add(1) + 1;
        parts.panel.queueCommand(
            orderline::testModified(fields.orderDate, fields.orderTime, order->localId, fields.quantity, count));
        return {};
    }

    std::string result;
    zelvoOrder answered;
    if (parts.orderRequests.sendModify(*order, fields, &answered) == 0)
        result = orderHandle(answered).empty() ? orderHandle(*order) : orderHandle(answered);
    else
        parts.log.write("BŁĄD MODYFIKACJI 1");

    if (result.empty()) {
        const std::string line =
            orderline::notModified(fields.orderDate, fields.orderTime, order->ticker, fields.quantity, orderHandle(*order));
        parts.panel.sendSnd(protocol::snd::kActionFailed, line);
        parts.panel.queueCommand(line);
    } else {
        parts.panel.queueCommand(
            orderline::modified(fields.orderDate, fields.orderTime, order->ticker, fields.quantity, result));
    }
    return result;
}

// True tells the caller the cancel has been fully handled and must not be sent.
bool cancelInTestMode(Parts& parts, std::int32_t date, std::int32_t time, std::string_view id) {
    if (!testMode(parts)) return false;
    const int count = parts.state.testOrderCount.fetch_add(1) + 1;
    parts.panel.queueCommand(orderline::testCancelled(date, time, id, count));
    return true;
}

}  // namespace zelvo
