// The book's orders: lookups, additions, changes, numbers and the merging of answers.
#include "plugin/orders/order_book.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/log/log_batch.h"
#include "plugin/log/panel_lines.h"
#include "plugin/orders/securities.h"
#include "protocol/command_texts.h"

namespace zelvo {

using protocol::zelvoOrder;

namespace {

struct TextField {
    std::uint32_t bit;
    std::string zelvoOrder::*field;
};

constexpr std::array<TextField, 7> kTextFields = {{
    {protocol::orderBit::ordId, &zelvoOrder::ordId},
    {protocol::orderBit::ordId2, &zelvoOrder::ordId2},
    {protocol::orderBit::account, &zelvoOrder::account},
    {protocol::orderBit::ticker, &zelvoOrder::ticker},
    {protocol::orderBit::instrumentId, &zelvoOrder::instrumentId},
    {protocol::orderBit::txnTime, &zelvoOrder::txnTime},
    {protocol::orderBit::ordType, &zelvoOrder::ordType},
}};

// The order file has no quoting: a text field it cannot carry would shift every later token of
// the line, so such a field never enters the book. Long texts are cut as the file would cut them,
// and one the cut leaves empty is no field either.
void keepWritableTexts(zelvoOrder& order) {
    for (const TextField& f : kTextFields) {
        if (!order.has(f.bit)) continue;
        const std::string text = std::exchange(order.*(f.field), std::string{});
        order.present &= ~f.bit;
        if (!order.setText(f.bit, text) && f.bit == protocol::orderBit::txnTime) order.txnTimeNumber = 0;
    }
}

}  // namespace

OrderBook::OrderBook(ModuleState& state, Log& log, PanelLines& panel, Securities& securities, OrderFileOps* fileOps)
    : state_(state), log_(log), panel_(panel), securities_(securities), writer_(log, panel, fileOps) {}

bool OrderBook::exists() const {
    std::lock_guard lock(state_.stateMutex);
    return exists_;
}

std::optional<std::size_t> OrderBook::positionLocked(std::string_view id) const {
    const auto position = list_.positionOfID(id);
    return position ? position : list_.positionOfID2(id);
}

std::optional<zelvoOrder> OrderBook::find(std::string_view id) const {
    std::lock_guard lock(state_.stateMutex);
    const zelvoOrder* order = list_.findByID(id);
    if (!order) order = list_.findByID2(id);
    if (order) return *order;
    return std::nullopt;
}

std::optional<zelvoOrder> OrderBook::findByID2(std::string_view id) const {
    std::lock_guard lock(state_.stateMutex);
    if (const zelvoOrder* order = list_.findByID2(id)) return *order;
    return std::nullopt;
}

OrderBook::PanelNamedOrder OrderBook::findNamedByPanel(std::string_view name) const {
    if (name.empty()) return {};
    std::lock_guard lock(state_.stateMutex);
    struct IdField {
        std::uint32_t bit;
        std::string zelvoOrder::*text;
    };
    for (const auto& [bit, text] : {IdField{protocol::orderBit::ordId, &zelvoOrder::ordId},
                                    IdField{protocol::orderBit::ordId2, &zelvoOrder::ordId2}}) {
        const zelvoOrder* first = nullptr;
        for (const zelvoOrder& order : list_.orders()) {
            if (protocol::idAsPanelHoldsIt(order, bit) != name) continue;
            if (first == nullptr) {
                first = &order;
            } else if (order.*text != first->*text) {
                return {std::nullopt, true};
            }
        }
        if (first != nullptr) return {*first, false};
    }
    return {};
}

zelvoOrder OrderBook::add(zelvoOrder order) {
    keepWritableTexts(order);
    std::lock_guard lock(state_.stateMutex);
    return list_.Add(std::move(order));
}

std::optional<zelvoOrder> OrderBook::update(std::string_view id, const std::function<void(zelvoOrder&)>& change) {
    std::lock_guard lock(state_.stateMutex);
    const auto position = positionLocked(id);
    if (!position) return std::nullopt;
    return list_.modify(*position, [&change](zelvoOrder& order) {
        change(order);
        keepWritableTexts(order);
        return order;
    });
}

std::vector<zelvoOrder> OrderBook::snapshot() const {
    std::lock_guard lock(state_.stateMutex);
    return list_.orders();
}

std::size_t OrderBook::count() const {
    std::lock_guard lock(state_.stateMutex);
    return list_.count();
}

void OrderBook::clear(bool keepSecurities) {
    std::lock_guard lock(state_.stateMutex);
    list_.Clear();
    if (!keepSecurities) securities_.clear();
}

int OrderBook::nextID() {
    std::lock_guard lock(state_.stateMutex);
    return list_.nextID();
}

int OrderBook::lastID() const {
    std::lock_guard lock(state_.stateMutex);
    return list_.lastID();
}

zelvoOrder OrderBook::newOrder(const protocol::NewOrderFields& fields) {
    std::lock_guard lock(state_.stateMutex);
    zelvoOrder order = list_.newOrder(fields, state_.currentDate.load());
    keepWritableTexts(order);
    return order;
}

int OrderBook::countActions() const {
    std::lock_guard lock(state_.stateMutex);
    return list_.countActions();
}

void OrderBook::addAction() {
    std::lock_guard lock(state_.stateMutex);
    list_.addAction();
}

MergeResult OrderBook::mergeLocked(zelvoOrder& order, const zelvoOrder& fresh) {
    const MergeResult result = merge(order, fresh);
    if (result.snd) panel_.queueCommand(protocol::cmd::snd(result.sndCode));
    return result;
}

MergeResult OrderBook::mergeInto(zelvoOrder& order, const zelvoOrder& fresh) {
    // the order is the caller's own, but the SND line keeps its place among the book's lines
    std::lock_guard lock(state_.stateMutex);
    MergeResult result = mergeLocked(order, fresh);
    // the answer is older than any report the application sent about the order meanwhile
    if (mergeEarlyLocked(order)) result.changed = true;
    return result;
}

std::optional<OrderBook::MergeOutcome> OrderBook::mergeAnswer(std::string_view id, const zelvoOrder& fresh) {
    std::lock_guard lock(state_.stateMutex);
    const auto position = positionLocked(id);
    if (!position) return std::nullopt;
    MergeOutcome outcome;
    list_.modify(*position, [&](zelvoOrder& order) {
        outcome.result = mergeLocked(order, fresh);
        // the answer may have told us the ID a kept report names the order by
        if (mergeEarlyLocked(order)) outcome.result.changed = true;
        outcome.order = order;
    });
    return outcome;
}

bool OrderBook::applyReport(const protocol::zelvoOrder& report, std::string_view entry, std::string_view detail,
                            bool deferSave) {
    if (!exists()) {
        if (!entry.empty()) log_.write(entry, detail);
        return false;
    }
    const auto outcome = mergeReport(report, entry, detail);
    const bool changed = outcome && outcome->result.changed;
    if (!deferSave) settleReports(changed);
    return changed;
}

std::optional<OrderBook::MergeOutcome> OrderBook::applyAnswer(const zelvoOrder& fresh, std::string_view detail) {
    auto outcome = mergeReport(fresh, {}, detail);
    settleReports(outcome && outcome->result.changed);
    return outcome;
}

std::optional<OrderBook::MergeOutcome> OrderBook::mergeReport(const zelvoOrder& fresh, std::string_view entry,
                                                             std::string_view detail) {
    std::lock_guard lock(state_.stateMutex);
    // the report's entry, its SND and ORDER lines and their entries in one append
    LogBatch batch(log_, panel_);
    if (!entry.empty()) batch.write(entry, detail);
    auto position = list_.positionOfID(fresh.ordId);
    if (!position) position = list_.positionOfID2(fresh.ordId2);
    if (!position) {
        batch.write(keepEarlyLocked(fresh) ? kEarlyReportText : kUnknownOrderText, detail, loglevel::kFile);
        return std::nullopt;
    }
    MergeOutcome outcome;
    list_.modify(*position, [&](zelvoOrder& order) {
        outcome.result = merge(order, fresh);
        outcome.order = order;
    });
    if (outcome.result.snd) batch.queueCommand(protocol::cmd::snd(outcome.result.sndCode));
    if (outcome.result.changed) {
        // the ORDER line of every change, queued at the merge under the state lock: the panel
        // follows the book by these lines (the file only at its start and on CLR), so each
        // change shows in the order the changes were made, also across threads, while the
        // file may be saved once for a run of reports
        reportOrder(outcome.order, batch);
        unsaved_ = true;
    }
    return outcome;
}

void OrderBook::settleReports(bool mustSave) {
    std::optional<OrderFileSnapshot> pending;
    {
        std::lock_guard lock(state_.stateMutex);
        // another thread may have taken our change into its snapshot; its save may still be
        // under way, so ours follows it, and the writer skips whichever is covered
        if (!unsaved_ && !mustSave) return;
        unsaved_ = false;
        pending = prepareSave();
    }
    // ACTIONS goes out after this save's rename
    commitSave(std::move(pending));
}

}  // namespace zelvo
