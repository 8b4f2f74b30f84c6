// The order functions of the formulas: buy and sell (plain and PEG), modify and cancel.
#include <cmath>
#include <optional>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/host/chart_calls.h"
#include "plugin/log/log.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/order_lines.h"
#include "plugin/orders/order_requests.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"
#include "plugin/requests/order_placement.h"
#include "plugin/requests/parts.h"
#include "plugin/requests/state_check.h"
#include "protocol/command_texts.h"
#include "protocol/zelvo_order.h"

namespace zelvo::afl {
namespace {

using orderline::Kind;

// A valid-until time in whole minutes: 15:30:45 becomes 15:30:00, and -1 and -2 become 0 (a
// whole-day order).
std::int32_t wholeMinutes(std::int32_t validUntil) { return validUntil / 100 * 100; }

// A price argument as the order keeps it: single precision. Nothing for NaN or an infinity, which
// would otherwise read as "no limit" and go out as a market order.
std::optional<float> priceArgument(const AflArgs& args, int i) {
    const float value = args.number(i);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The order's date and time: the last bar's when the ticker takes the bar's date and time
// (checkDate), else today and 0. The same for every side: a sell carrying the bar's time while
// the buy that reverses it carries 0 would make the buy look older than the sell, and the time
// protection would refuse it for the rest of the day.
struct OrderMoment {
    std::int32_t date = 0;
    std::int32_t time = 0;
};
OrderMoment orderMoment(Parts& parts, const SecurityInfo& record) {
    if (record.security & protection::kCheckDate) return {parts.chart.barDate(), parts.chart.barTime()};
    return {parts.state.currentDate.load(), 0};
}

// A number argument the order cannot take: -16, logged; nothing is sent.
void refuseNumbers(Parts& parts, std::string_view what) {
    parts.state.lastError.set(err::kBadParameter);
    parts.log.write(errorDescription(err::kBadParameter), what, loglevel::kUser);
    parts.log.trace(errorDescription(err::kBadParameter));
}

// The ticker had no record before: it is registered now, and the order is refused as the
// protections refuse it.
int noSecurity(Parts& parts, std::string_view ticker) {
    parts.log.write("Walidacja. Nie można znaleźć security dla: ", ticker, loglevel::kUser);
    return err::kNoSecurity;
}

// The shared road of kivBuy, kivBuyPEG, kivSell and kivSellPEG.
AflResult placeFromFormula(Parts& parts, const AflArgs& args, Kind kind) {
    const bool peg = kind == Kind::BuyPeg || kind == Kind::SellPeg;
    const bool buy = kind == Kind::Buy || kind == Kind::BuyPeg;
    const int side = buy ? orderline::kBuy : orderline::kSell;
    const AflResult nothing = AflResult::text("");

    parts.log.trace(orderline::openingTrace(kind));
    // a failed probe logs out, so the state check below refuses
    parts.panel.probePanel();
    if (checkState(parts)) return nothing;
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return nothing;
    const auto account = checkAccount(parts, args.text(1), *ticker);
    if (!account) return nothing;

    // quantity, then limit and activation (kivBuy, kivSell) or the PEG limit (the PEG functions),
    // then validUntil
    const auto quantity = args.integer(2);
    const auto limit = peg ? std::optional<float>(-2.0f) : priceArgument(args, 3);
    const auto activation = priceArgument(args, peg ? 3 : 4);
    const auto validUntil = args.integer(peg ? 4 : 5);
    if (!quantity || !limit || !activation || !validUntil) {
        refuseNumbers(parts, *ticker);
        return nothing;
    }
    const std::int32_t expiry = wholeMinutes(*validUntil);

    OrderMoment moment{parts.state.currentDate.load(), 0};
    int code = 0;
    if (const auto record = parts.securities.findOrAddSecurity(*ticker)) {
        moment = orderMoment(parts, *record);
        parts.log.trace(orderline::orderTrace(kind, moment.date, moment.time, *ticker, *quantity,
                                              peg ? *activation : *limit, *activation, expiry, *account));
        code = parts.securities.validateOrder(*account, *ticker, *quantity, moment.date, moment.time, side);
    } else {
        code = noSecurity(parts, *ticker);
    }
    parts.state.lastError.set(code);
    if (code != 0) {
        parts.panel.queueCommand(orderline::refused(kind, moment.date, moment.time, *ticker, *quantity, code));
        parts.log.trace(errorDescription(code));
        return nothing;
    }

    OrderSpec spec;
    spec.ticker = *ticker;
    spec.account = *account;
    spec.quantity = *quantity;
    spec.price = *limit;
    spec.activation = *activation;
    spec.date = moment.date;
    spec.time = moment.time;
    spec.validUntil = expiry;
    spec.peg = peg;
    return AflResult::text(buy ? placeBuy(parts, spec) : placeSell(parts, spec));
}

}  // namespace

AflResult kivBuy(Parts& parts, const AflArgs& args) { return placeFromFormula(parts, args, Kind::Buy); }
AflResult kivBuyPEG(Parts& parts, const AflArgs& args) { return placeFromFormula(parts, args, Kind::BuyPeg); }
AflResult kivSell(Parts& parts, const AflArgs& args) { return placeFromFormula(parts, args, Kind::Sell); }
AflResult kivSellPEG(Parts& parts, const AflArgs& args) { return placeFromFormula(parts, args, Kind::SellPeg); }

AflResult kivModify(Parts& parts, const AflArgs& args) {
    const AflResult nothing = AflResult::text("");
    parts.log.trace("MODIFY");
    parts.panel.probePanel();
    if (checkState(parts)) return nothing;
    const std::string id = args.text(0);
    if (!checkOrderId(parts, id)) return nothing;
    const auto order = parts.book.find(id);
    if (!order) {
        parts.state.lastError.set(err::kUnknownOrder);
        parts.log.write("Nieznane zlecenie", std::string_view{}, loglevel::kUser);
        return nothing;
    }

    // side (not used: the order keeps its own), quantity, limit, then activation and validUntil
    const auto quantity = args.integer(2);
    const auto limit = priceArgument(args, 3);
    const auto activation = priceArgument(args, 4);
    const auto validUntil = args.integer(5);
    if (!quantity || !limit || !activation || !validUntil) {
        refuseNumbers(parts, id);
        return nothing;
    }

    ModifyFields fields;
    fields.quantity = *quantity;
    fields.side = order->side;
    fields.price = *limit;
    fields.stopPrice = *activation;
    fields.validUntil = wholeMinutes(*validUntil);
    OrderMoment moment{parts.state.currentDate.load(), 0};
    int code = 0;
    if (const auto record = parts.securities.findOrAddSecurity(order->ticker)) {
        moment = orderMoment(parts, *record);
        parts.log.trace(orderline::modifyTrace(moment.date, moment.time, order->ticker, id, fields.quantity,
                                               fields.price, fields.validUntil));
        code = parts.securities.validateOrder(order->account, order->ticker, fields.quantity, moment.date,
                                              moment.time, fields.side);
    } else {
        code = noSecurity(parts, order->ticker);
    }
    parts.state.lastError.set(code);
    if (code != 0) {
        parts.log.write("BŁĄD MODYFIKACJI 3");
        parts.log.trace(errorDescription(code));
        return nothing;
    }

    fields.orderDate = moment.date;
    fields.orderTime = moment.time;
    std::string result = placeModify(parts, order, fields);
    if (result.empty()) parts.log.write("BŁĄD MODYFIKACJI 2");
    return AflResult::text(std::move(result));
}

AflResult kivCancel(Parts& parts, const AflArgs& args) {
    const AflResult refused = AflResult::number(err::kUnknownOrder);
    parts.state.lastError.set(err::kUnknownOrder);
    parts.log.trace("CANCEL");
    parts.panel.probePanel();
    if (checkState(parts)) return refused;
    const std::string id = args.text(0);
    if (!checkOrderId(parts, id)) return refused;

    const std::int32_t barTime = parts.chart.barTime();
    const std::int32_t barDate = parts.chart.barDate();
    parts.log.trace(orderline::cancelTrace(barDate, barTime, id));

    const auto order = parts.book.find(id);
    const std::int32_t today = parts.state.currentDate.load();
    // test mode: counted and reported like the other order actions, nothing sent
    if (order && cancelInTestMode(parts, today, barTime, id)) {
        parts.state.lastError.clear();
        return AflResult::number(0);
    }
    const int result = parts.orderRequests.sendCancel(order);
    if (result != 0) {
        const std::string line = orderline::notCancelled(today, barTime, id);
        parts.panel.sendSnd(protocol::snd::kActionFailed, line);
        parts.log.trace(errorDescription(parts.state.lastError.get()));
        parts.panel.queueCommand(line);
    } else {
        parts.panel.queueCommand(orderline::cancelled(today, barTime, id));
    }
    return AflResult::number(result);
}

}  // namespace zelvo::afl
