#pragma once
// Today's orders, their file "orders_list.txt", and the ORDER and ACTIONS lines for the panel.
//
// The book lives in the state (Plugin::stateMutex, lock 4, recursive). Every function takes the
// lock itself and answers copies, never pointers into the list: another thread may clear it at
// any time (a change of day, a new start path, Release). Callers keep an order's ID across a
// socket exchange and look the order up again afterwards. Nothing here makes a host call, a
// socket exchange or a sleep; lines for the panel are queued (lock 5) while the state lock is
// held, which keeps them in the order of the changes.
//
// Saves leave the state lock: under it only a snapshot is taken (prepareSave: the cached order
// lines, the header's numbers and the ticker block); the file is written and renamed by
// commitSave once the lock is released, and flushed in the background (durability:
// order_file_writer.h). A function that changes the book and saves answers only after the
// rename, so a process that reads the file then finds the change.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/fixml/execution_reports.h"
#include "plugin/orders/order_file_saver.h"
#include "plugin/orders/order_file_writer.h"
#include "plugin/orders/order_merge.h"
#include "protocol/order_list.h"
#include "protocol/zelvo_order.h"

namespace zelvo {

class Log;
class ModuleState;
class LogBatch;
class PanelLines;
class Securities;

// The ID the library hands out for a stored order and finds it by again: its ordId, or its
// ordId2 when the trading application named the order by that alone.
inline const std::string& orderHandle(const protocol::zelvoOrder& order) {
    return order.ordId.empty() ? order.ordId2 : order.ordId;
}

class OrderBook : public ExecutionReports, public OrderFileSaver {
public:
    static constexpr std::string_view kFileName = "orders_list.txt";
    static constexpr std::string_view kUnknownOrderText = "Nieznane zlecenie";
    static constexpr std::string_view kSaveFailedText = OrderFileWriter::kSaveFailedText;
    static constexpr std::string_view kDayClearedText = "Wyczyszczono zabezpieczenia czasowe";
    static constexpr std::string_view kEarlyReportText = "Zlecenie jeszcze nieznane - raport zachowany";
    // Execution reports kept for orders that are not in the book yet: the last ones only.
    static constexpr std::size_t kEarlyReportLimit = 256;

    // A merge of an answer into an order of the book.
    struct MergeOutcome {
        MergeResult result;            // changed; snd/sndCode: the SND line that was queued
        protocol::zelvoOrder order;    // the stored order after the merge
    };

    // The ticker block of the file is `securities`' instrument list. `fileOps` writes and
    // flushes the file; null: the platform's file operations.
    OrderBook(ModuleState& state, Log& log, PanelLines& panel, Securities& securities,
              OrderFileOps* fileOps = nullptr);
    OrderBook(const OrderBook&) = delete;
    OrderBook& operator=(const OrderBook&) = delete;

    // --- the list's life -------------------------------------------------------------------
    // A new, empty list for the order file: every order gone, today's count 0, the instrument
    // list emptied. From now on the book exists and saves write the file. lastID is kept:
    // numbers already handed out in this process stay used.
    void reset();
    // Loads "orders_list.txt" of the working folder (creating the list first when none exists),
    // as the start path does after reset(). Answers the number of orders loaded; 0 when the file
    // is missing (nothing changes), empty, of another day (today's count 0) or ends before its
    // ticker block ("Brak listy walorów!" queued; the orders read stay). A file of today queues
    // "ACTIONS n", one ORDER line per kept order, registers the tickers of its ticker block with
    // their last order time, side, reverse flag, interval and date (trading flag, chart binding,
    // session state and protections start from their defaults), and logs "Wczytano ...".
    int load();
    // reset() and load() under one hold of the state lock: no other thread sees the empty book.
    int createAndLoad();
    // Release: when the book exists, every order and the instrument list go, today's count is 0
    // and the book no longer exists (saves write nothing until the next reset()). Returns once
    // every file written so far is flushed to the disk and the flushing thread has ended.
    void release();
    bool exists() const;

    // --- orders ------------------------------------------------------------------------------
    // A copy of the order an ID names: the first whose ordId equals `id` byte for byte, else the
    // first whose ordId2 does (an order the trading application named by ordId2 alone is known
    // by that); nothing for an empty id.
    std::optional<protocol::zelvoOrder> find(std::string_view id) const;
    // The first order whose ordId2 equals `id`; nothing for an empty id.
    std::optional<protocol::zelvoOrder> findByID2(std::string_view id) const;
    // The order the panel names by `name`, an ID as the panel holds it (idAsPanelHoldsIt): the
    // first order whose ordId looks so to the panel, else the first whose ordId2 does. When
    // orders with different IDs look the same to the panel, none is chosen: `several`. Nothing
    // for an empty name.
    struct PanelNamedOrder {
        std::optional<protocol::zelvoOrder> order;
        bool several = false;
    };
    PanelNamedOrder findNamedByPanel(std::string_view name) const;
    // Appends an order (its first valid answer came); answers the stored copy. A text field
    // whose bit is set but which the order file could not carry (empty, or holding a blank or a
    // control byte) is dropped with its bit, so the book holds what a reload would give.
    protocol::zelvoOrder add(protocol::zelvoOrder order);
    // Runs `change` on the order `id` names (as find), under the state lock; answers the
    // changed copy, or nothing when no order has that ID. `change` must be quick: no host call,
    // socket exchange, sleep or other lock. Texts are checked as in add(). No save: the caller
    // saves when the change should reach the file.
    std::optional<protocol::zelvoOrder> update(std::string_view id,
                                               const std::function<void(protocol::zelvoOrder&)>& change);
    // Copies of every order in list order.
    std::vector<protocol::zelvoOrder> snapshot() const;
    std::size_t count() const;
    // Every order gone and today's count 0; the instrument list is emptied too unless
    // `keepSecurities` (the change of day keeps it).
    void clear(bool keepSecurities = false);

    // --- numbers -----------------------------------------------------------------------------
    // lastID advanced by 2 (new orders and the plug-in's own requests); lastID starts above the
    // largest localId loaded from the file.
    int nextID();
    int lastID() const;
    // A new order record numbered with nextID(), tradeDate = currentDate; not yet in the book.
    protocol::zelvoOrder newOrder(const protocol::NewOrderFields& fields);
    // Today's count of order operations.
    int countActions() const;
    void addAction();

    // --- answers -----------------------------------------------------------------------------
    // An execution report for an order of the book: looked up by its ordId, then by its ordId2;
    // merged; "SND n" queued when the merge asks for it; on a change the order's ORDER line
    // queued, then the file saved. Not found: a report of today that names an order is kept (the
    // trading application may report an order before its answer has reached us; the oldest goes
    // beyond kEarlyReportLimit) and kEarlyReportText logged; any other is dropped with
    // "Nieznane zlecenie" logged. Both at level 0 with `detail`.
    std::optional<MergeOutcome> applyAnswer(const protocol::zelvoOrder& fresh, std::string_view detail);
    // The answer to a request about the stored order `id` names (as find): merged, then the kept
    // reports that name the order merged after it; "SND n" queued when a merge asks for it. No
    // save and no ORDER line: the request decides. Nothing when the order has left the book
    // meanwhile.
    std::optional<MergeOutcome> mergeAnswer(std::string_view id, const protocol::zelvoOrder& fresh);
    // The answer to a new order, which is not in the book yet: merged into `order`, then the
    // kept reports that name it, in the order they came. The result is changed when any merge
    // changed the order.
    MergeResult mergeInto(protocol::zelvoOrder& order, const protocol::zelvoOrder& fresh);
    // The reports kept for orders not in the book yet.
    std::size_t earlyReportCount() const;

    // --- the file and the panel ----------------------------------------------------------------
    // Writes "orders_list.txt" with the orders, currentDate, today's count and the ticker block of
    // the instrument list (temporary file, rename; flushed in the background), then queues
    // "ACTIONS n". Answers the number of orders written; 0 when the book does not exist (nothing
    // written) or the save failed (logged at level 1 once for a run of failures, the previous
    // file left whole, no ACTIONS line). Never with the state lock held: prepareSave() under it,
    // commitSave() after it.
    int save() override;
    // What a save writes, taken under the state lock (the caller's hold or its own); nothing
    // when the book does not exist.
    std::optional<OrderFileSnapshot> prepareSave();
    // Writes a prepared snapshot (or a newer one) as save() does; 0 for nothing. Never with the
    // state lock held.
    int commitSave(std::optional<OrderFileSnapshot> snapshot);
    // Waits until every file saved so far has reached the disk (data and folder flushed in the
    // background); false when a flush failed (logged). Never with the state lock held.
    bool waitFlushed();
    // Logs and queues the order's ORDER line.
    void reportOrder(const protocol::zelvoOrder& order);

    // --- change of day (guard thread, every pass) ------------------------------------------------
    // When `today` (YYYYMMDD) is later than currentDate: every ticker's last order time logged and
    // set to 0, the book and the kept reports emptied (the instrument list kept), currentDate set
    // to today, the file saved with today's date, "Wyczyszczono zabezpieczenia czasowe" logged
    // and the CLR line queued (after the file: the panel reads it again); answers true. The last
    // file of the old day is flushed to the disk before the new one replaces it, and the new one
    // before this returns. Otherwise currentDate is set to `today` and nothing else happens.
    bool checkDayChange(int today) override;
    // A pushed report (ExecutionReports): applyAnswer while the book exists; with `deferSave`,
    // the save waits for settleReports(), so a run of reports that came together is saved once;
    // the ORDER line of each change is queued at its merge all the same.
    bool applyReport(const protocol::zelvoOrder& report, std::string_view entry, std::string_view detail,
                     bool deferSave) override;
    // Saves the changes of deferred reports (then "ACTIONS n" is queued); nothing when there are
    // none and not `mustSave`.
    void settleReports(bool mustSave) override;

private:
    // The merge of applyAnswer: on a change the order's ORDER line is queued and the change
    // left for settleReports() to save.
    // `entry`, when not empty, is logged first (see applyReport).
    std::optional<MergeOutcome> mergeReport(const protocol::zelvoOrder& fresh, std::string_view entry,
                                            std::string_view detail);
    // Both with the state lock held.
    int loadLocked();
    // reportOrder into the caller's batch.
    void reportOrder(const protocol::zelvoOrder& order, LogBatch& batch);
    void resetLocked();
    MergeResult mergeLocked(protocol::zelvoOrder& order, const protocol::zelvoOrder& fresh);
    // Where the order `id` names is in the list (as find).
    std::optional<std::size_t> positionLocked(std::string_view id) const;
    // Keeps a report of an order not in the book; false when it names no order or another day.
    bool keepEarlyLocked(const protocol::zelvoOrder& report);
    // Merges, in the order they came, the kept reports that name `order` (by ordId or ordId2) and
    // lets them go; true when one changed the order.
    bool mergeEarlyLocked(protocol::zelvoOrder& order);

    ModuleState& state_;
    Log& log_;
    PanelLines& panel_;
    Securities& securities_;
    // Guarded by state_.stateMutex.
    protocol::orderList list_;
    bool exists_ = false;
    std::uint64_t saveGeneration_ = 0;  // snapshots taken so far
    std::size_t lastLinesSize_ = 0;     // the order lines of the last snapshot: room for the next
    std::deque<protocol::zelvoOrder> early_;  // oldest first
    // A report changed the book and no snapshot has been taken since (settleReports() saves).
    bool unsaved_ = false;
    // Not under the state lock: it orders the snapshots by their generation.
    OrderFileWriter writer_;
};

}  // namespace zelvo
