/*
 * Carries out the four synchronous order requests. Each request checks its input, then takes the
 * busy flag without waiting and hands its built FIXML text to exchange. Exchange paces the
 * request, sends it, lets the busy flag go and parses the execution report. The request then
 * merges that report into the order book under the state lock. The file snapshot is prepared
 * inside that lock and committed after it is released. Every failure passes through fail, which
 * stores the code as the last error, and a success clears it.
 */
#include "plugin/orders/order_requests.h"

#include <mutex>
#include <utility>

#include "plugin/base/module_state.h"
#include "plugin/fixml/exec_report.h"
#include "plugin/fixml/fixml_order_builders.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/log/log.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "protocol/command_texts.h"

namespace zelvo {
using protocol::zelvoOrder;

// Every modifiable field is overwritten, not only those that differ, and the price goes through
// marketPrice as a new order's does. Only the validUntil bit can be raised here: a validUntil of 0
// leaves the present bits exactly as they were.
void applyModification(zelvoOrder& order, const ModifyFields& fields) {
    order.quantity = fields.quantity;
    order.side = fields.side;
    order.price = marketPrice(fields.price);
    order.stopPrice = fields.stopPrice;
    order.orderDate = fields.orderDate;
    order.orderTime = fields.orderTime;
    order.validUntil = fields.validUntil;
    if (fields.validUntil != 0) order.present |= protocol::orderBit::validUntil;
}

OrderRequests::BusyHold OrderRequests::tryBusy() {
    // test and set in one step: of two threads that come at once only one passes
    return BusyHold(state_.syncBusy, std::try_to_lock);
}

bool OrderRequests::busy() const { return state_.syncBusy.held(); }

int OrderRequests::fail(int code) {
    state_.lastError.set(code);
    return code;
}

// The busy hold is taken by value, so it is released right after syncExchange returns, before
// parsing and logging. Pacing runs while the hold is still owned, so no second request can start
// during the wait.
OrderRequests::Exchanged OrderRequests::exchange(BusyHold busy, const std::string& request, const Course& course) {
    const bool logIt = course.logAlways || log_.level() >= 2;
    if (logIt) log_.write(request);
    if (course.pace) panel_.paceActions();
    SyncAnswer answer = transport_.syncExchange(request);
    busy.unlock();

    // A missing socket only fails; unlike the no-answer case below, it does not stop the threads
    // or close the sockets.
    if (answer.noSocket) return {fail(err::kSocket), std::nullopt};
    if (!answer) {
        log_.write(course.noAnswerText, std::string_view{}, course.noAnswerLevel);
        // the link is taken as lost: the session stays down until a new login
        transport_.stopThreads();
        transport_.closeSockets();
        panel_.queueCommand(protocol::cmd::snd(11));
        return {fail(err::kLogout), std::nullopt};
    }
    bool rejected = false;
    // The parser sets rejected when the report carries a rejection. The flag travels with a valid
    // record, and each caller decides what a refusal means.
    std::optional<zelvoOrder> fresh = parseExecRpt(log_, *answer.text, &rejected);
    // The answer is logged after parsing. Only a new order sets answerDetail, so only its answer
    // carries SYNCHRO as detail.
    if (logIt) log_.write(*answer.text, course.answerDetail.value_or(std::string()));
    // An answer the parser could not turn into a valid record fails with kNoOrderId, and the
    // session stays up.
    if (!validAnswer(fresh)) {
        log_.write(course.invalidText, std::string_view{}, course.invalidLevel);
        return {fail(err::kNoOrderId), std::nullopt};
    }
    return {0, std::move(fresh), rejected};
}

int OrderRequests::sendOrder(zelvoOrder& order) {
    order.price = marketPrice(order.price);
    if (const int code = orderPricesError(order, true)) return fail(code);
    // Prices are checked before the busy flag is tried, so an order that cannot be sent never
    // keeps another request waiting.
    BusyHold busy = tryBusy();
    if (!busy) return fail(err::kSyncBusy);

    Course course;
    course.answerDetail = "SYNCHRO";
    course.noAnswerText = "Brak odpowiedzi na zlecenie";
    course.noAnswerLevel = loglevel::kUser;
    course.invalidText = "Niepoprawna informacja zwrotna o zleceniu";
    course.invalidLevel = loglevel::kUser;
    const Exchanged answer = exchange(std::move(busy), buildOrder(order, state_.clock().localNow()), course);
    if (answer.code != 0) return answer.code;

    std::optional<OrderFileSnapshot> pending;
    {
        // the book, the ticker's last order and the file's snapshot change in one step
        std::lock_guard state(state_.stateMutex);
        // The answer is merged into the caller's order before add, so the stored copy carries what
        // the answer brought. The copy that add returns then replaces the caller's order.
        const bool changed = book_.mergeInto(order, *answer.fresh).changed;
        order = book_.add(order);
        if (changed) book_.reportOrder(order);
        securities_.update(order.ticker, [&order](SecurityInfo& s) {
            // The ticker's last order time only moves forward, while its date and side are always
            // overwritten.
            if (order.orderTime > s.time) s.time = order.orderTime;
            s.date = order.tradeDate;
            s.side = order.side;
        });
        book_.addAction();
        pending = book_.prepareSave();
    }
    // the file is renamed in place before the order function answers
    book_.commitSave(std::move(pending));
    state_.lastError.clear();
    return 0;
}

int OrderRequests::sendCancel(const std::optional<zelvoOrder>& order) {
    if (!order) {
        log_.write("Nie można odnaleźć zlecenia", std::string_view{}, loglevel::kPanelOnly);
        return fail(err::kUnknownOrder);
    }
    // Only a cancel checks the logged-in bit; the other requests rely on the socket check in
    // exchange.
    if (!(state_.statusKIV.load() & kiv::kLoggedIn)) return fail(err::kNotLoggedIn);
    BusyHold busy = tryBusy();
    if (!busy) return fail(err::kSyncBusy);

    Course course;
    course.noAnswerText = "Brak odpowiedzi na anulatę zlecenia ID=" + order->ordId2;
    course.noAnswerLevel = loglevel::kPanelOnly;
    course.invalidText = "Niepoprawna odpowiedź o anulacie zlecenia ID=" + order->ordId2;
    course.invalidLevel = loglevel::kPanelOnly;
    const std::string request = buildCancel(*order, book_.nextID(), state_.clock().localNow());
    const Exchanged answer = exchange(std::move(busy), request, course);
    if (answer.code != 0) return answer.code;

    if (answer.rejected) {
        // refused: the order stands as it was; the request still counts as an operation
        book_.addAction();
        // A refusal is logged with the invalid-answer text and returns the same code as an
        // unreadable answer.
        log_.write(course.invalidText, std::string_view{}, course.invalidLevel);
        return fail(err::kNoOrderId);
    }
    // Counted as an operation: the merge and the count happen in one hold of the state lock.
    mergeAndSave(orderHandle(*order), *answer.fresh, true);
    state_.lastError.clear();
    return 0;
}

// The snapshot is prepared only when the merge changed a compared field, and commitSave runs
// outside the lock in every case. Nothing is returned when mergeAnswer finds no order under id.
std::optional<zelvoOrder> OrderRequests::mergeAndSave(std::string_view id, const zelvoOrder& fresh, bool counted) {
    std::optional<OrderBook::MergeOutcome> merged;
    std::optional<OrderFileSnapshot> pending;
    {
        std::lock_guard state(state_.stateMutex);
        merged = book_.mergeAnswer(id, fresh);
        // The operation is counted even when the order has already left the book.
        if (counted) book_.addAction();
        if (merged && merged->result.changed) pending = book_.prepareSave();
    }
    book_.commitSave(std::move(pending));
    if (!merged) return std::nullopt;
    return merged->order;
}

int OrderRequests::sendStatusRequest(const std::optional<zelvoOrder>& order, zelvoOrder* answered) {
    if (!order) {
        log_.write("Nie można odnaleźć zlecenia", std::string_view{}, loglevel::kUser);
        return fail(err::kUnknownOrder);
    }
    BusyHold busy = tryBusy();
    if (!busy) return fail(err::kSyncBusy);

    Course course;
    // No pacing, because a status question is not an order action.
    course.pace = false;
    course.noAnswerText = "Brak odpowiedzi na status zlecenia";
    course.noAnswerLevel = loglevel::kFile;
    course.invalidText = "Niepoprawna informacja o zleceniu";
    course.invalidLevel = loglevel::kPanelOnly;
    const Exchanged answer = exchange(std::move(busy), buildStatusRequest(*order, book_.nextID()), course);
    if (answer.code != 0) return answer.code;

    // A status question is not counted as an operation.
    const auto merged = mergeAndSave(orderHandle(*order), *answer.fresh, false);
    // When the order has left the book, the caller gets its own copy back, not the report.
    if (answered) *answered = merged ? *merged : *order;
    state_.lastError.clear();
    return 0;
}

int OrderRequests::sendModify(const zelvoOrder& order, const ModifyFields& fields, zelvoOrder* answered) {
    // the request carries the new values; the stored order takes them only once they are accepted
    zelvoOrder modified = order;
    applyModification(modified, fields);
    if (const int code = orderPricesError(modified, false)) return fail(code);
    BusyHold busy = tryBusy();
    if (!busy) return fail(err::kSyncBusy);

    Course course;
    course.logAlways = true;
    course.noAnswerText = "Brak odpowiedzi na zlecenie";
    course.noAnswerLevel = loglevel::kFile;
    course.invalidText = "Niepoprawna odpowiedź o modyfikacji zlecenia";
    course.invalidLevel = loglevel::kUser;
    const std::string request = buildReplace(modified, book_.nextID(), state_.clock().localNow());
    const Exchanged answer = exchange(std::move(busy), request, course);
    if (answer.code != 0) return answer.code;

    if (answer.rejected) {
        // refused: the order stands as the report says, with the values accepted before
        mergeAndSave(orderHandle(order), *answer.fresh, true);
        log_.write(course.invalidText, std::string_view{}, course.invalidLevel);
        return fail(err::kNoOrderId);
    }
    std::optional<OrderFileSnapshot> pending;
    {
        std::lock_guard state(state_.stateMutex);
        // The requested values go into the stored order first, and the report is merged over them.
        // Fields the report carries, such as price or stopPrice, therefore win over the requested
        // ones.
        book_.update(orderHandle(order), [&fields](zelvoOrder& stored) { applyModification(stored, fields); });
        const auto merged = book_.mergeAnswer(orderHandle(order), *answer.fresh);
        // If the order has left the book meanwhile, the requested values stand in for the ticker
        // update and for answered.
        const zelvoOrder& now = merged ? merged->order : modified;
        // Unlike a new order, a modification does not write side to the ticker's record.
        securities_.update(now.ticker, [&now](SecurityInfo& s) {
            if (now.orderTime > s.time) s.time = now.orderTime;
            s.date = now.tradeDate;
        });
        book_.addAction();
        pending = book_.prepareSave();
        if (answered) *answered = now;
    }
    book_.commitSave(std::move(pending));
    state_.lastError.clear();
    return 0;
}

}  // namespace zelvo
