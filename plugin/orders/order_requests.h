#pragma once
// The four synchronous order requests: a new order, a cancel, a status question and a
// modification. Each one builds its FIXML text, waits out the spacing of order actions (all but
// the status question), exchanges it on the synchronous port, reads the execution report that
// answers it and brings the order book, the instrument's last order and the order file up to date.
//
// One request at a time: `syncBusy` (lock 2 of plugin.h) is taken in one atomic step at the start
// and let go as soon as the exchange has returned; a request that finds it taken answers -17 at
// once and sends nothing. Pacing waits inside it. It is never held while the state lock is taken,
// nor while the session's threads are stopped.
//
// Every result is also stored as the last error. Test mode is the callers' concern: the order
// functions count and report instead of calling these, and a modification in test mode leaves
// the stored order as it was (nothing was accepted by the trading application).
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/base/sync_busy.h"
#include "protocol/zelvo_order.h"

namespace zelvo {

class FixmlTransport;
class Log;
class ModuleState;
class OrderBook;
class PanelLink;
class Securities;

// The values a modification asks for.
struct ModifyFields {
    std::int32_t quantity = 0;
    std::int32_t side = 0;
    double price = 0;      // as a new order: > 0 limit, 0 market, -1 PCR, -2 market
    double stopPrice = 0;  // activation
    std::int32_t orderDate = 0;
    std::int32_t orderTime = 0;
    std::int32_t validUntil = 0;
};

// The order with a modification's values: quantity, side, prices, date, time and validUntil.
// The bits stay as they are, except that a validUntil other than 0 sets its bit (as a new order
// does), so the file keeps it.
void applyModification(protocol::zelvoOrder& order, const ModifyFields& fields);

class OrderRequests {
public:
    OrderRequests(ModuleState& state, Log& log, PanelLink& panel, OrderBook& book, Securities& securities,
                  FixmlTransport& transport)
        : state_(state), log_(log), panel_(panel), book_(book), securities_(securities), transport_(transport) {}
    OrderRequests(const OrderRequests&) = delete;
    OrderRequests& operator=(const OrderRequests&) = delete;

    // A new order (from the book's newOrder). 0: the answer named the order; it is in the book
    // now and `order` is the stored copy (with its ordId). Otherwise the order is dropped:
    // -16 prices that cannot be sent, -17 busy, -3 no socket, -5 no answer, -15 invalid answer.
    int sendOrder(protocol::zelvoOrder& order);

    // A cancel of a stored order (a copy from the book, or none): 0, -14 no order, -40 not
    // logged in, -17, -3, -5, -15 (also a refusal: a report that carries a rejection, which
    // leaves the order in the book as it was).
    int sendCancel(const std::optional<protocol::zelvoOrder>& order);

    // A status question about a stored order (or none): 0, -14, -17, -3, -5, -15. On 0
    // `answered` (when given) receives the stored order after the answer was merged.
    int sendStatusRequest(const std::optional<protocol::zelvoOrder>& order,
                          protocol::zelvoOrder* answered = nullptr);

    // A modification of a stored order (a copy from the book) to `fields`. The stored order takes
    // the new values only when the trading application's answer names the order and carries no
    // rejection; an unanswered or refused modification leaves the book and the file with the
    // values that were accepted before (a report of a refusal still brings its status in).
    // 0, -16 prices that cannot be sent, -17, -3, -5, -15 (also a refusal). On 0 `answered`
    // (when given) receives the stored order.
    int sendModify(const protocol::zelvoOrder& order, const ModifyFields& fields,
                   protocol::zelvoOrder* answered = nullptr);

    // A request holds syncBusy (the guard thread skips its status question meanwhile).
    bool busy() const;

private:
    using BusyHold = std::unique_lock<SyncBusy>;
    // syncBusy taken in one step, or not owned when another request holds it.
    BusyHold tryBusy();
    // The answer merged into the stored order `id` names, counted as an operation when
    // `counted`, in one hold of the state lock; the file saved after it when the merge changed
    // the order. The caller does not hold the state lock. The stored order after the merge, or
    // nothing when it has left the book.
    std::optional<protocol::zelvoOrder> mergeAndSave(std::string_view id, const protocol::zelvoOrder& fresh,
                                                     bool counted);

    // What differs between the four requests in their common course.
    struct Course {
        bool pace = true;
        bool logAlways = false;                  // else only while the log level is 2 or more
        std::optional<std::string> answerDetail;  // the detail of the logged answer
        std::string noAnswerText;
        int noAnswerLevel = 0;
        std::string invalidText;
        int invalidLevel = 0;
    };
    // The answer of a request whose text is built: a valid record, or the code to return.
    struct Exchanged {
        int code = 0;
        std::optional<protocol::zelvoOrder> fresh;
        bool rejected = false;  // the report carried RejRsn
    };
    // Steps from the pacing to the reading of the answer; `busy` is let go when the exchange has
    // returned.
    Exchanged exchange(BusyHold busy, const std::string& request, const Course& course);
    int fail(int code);

    ModuleState& state_;
    Log& log_;
    PanelLink& panel_;
    OrderBook& book_;
    Securities& securities_;
    FixmlTransport& transport_;
};

}  // namespace zelvo
