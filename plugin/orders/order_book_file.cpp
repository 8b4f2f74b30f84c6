// The book's life and its file: creation, loading at the start path, saving, Release, and the
// lines that tell the panel about it.
#include <mutex>

#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/log/log_batch.h"
#include "plugin/log/panel_lines.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/securities.h"
#include "protocol/command_texts.h"
#include "protocol/order_file.h"

namespace zelvo {

using protocol::zelvoOrder;

void OrderBook::resetLocked() {
    list_.Clear();
    early_.clear();
    securities_.clear();
    exists_ = true;
}

void OrderBook::reset() {
    std::lock_guard lock(state_.stateMutex);
    resetLocked();
}

int OrderBook::load() {
    std::lock_guard lock(state_.stateMutex);
    return loadLocked();
}

int OrderBook::createAndLoad() {
    std::lock_guard lock(state_.stateMutex);
    resetLocked();
    return loadLocked();
}

int OrderBook::loadLocked() {
    if (!exists_) resetLocked();
    protocol::OrderFileLoad loaded =
        protocol::loadOrderFile(state_.workFile(kFileName), state_.currentDate.load());
    if (loaded.status == protocol::OrderFileStatus::Missing) return 0;

    list_.Clear();
    securities_.clear();
    if (loaded.status != protocol::OrderFileStatus::Read) return 0;  // empty, or of another day

    std::vector<protocol::TickerEntry> tickers = std::move(loaded.contents.tickers);
    list_.adoptLoaded(std::move(loaded.contents));
    // every entry and line of the load reaches the log in one append, when the batch ends
    LogBatch batch(log_, panel_);
    batch.queueCommand(protocol::cmd::actions(list_.countActions()));
    for (const zelvoOrder& order : list_.orders()) reportOrder(order, batch);

    if (loaded.truncated) return static_cast<int>(list_.count());
    if (loaded.tickerBlockMissing) {
        // not a command word the panel knows: it shows the line as it came
        batch.queueCommand(std::string(protocol::kNoTickerListText));
        return 0;
    }
    for (const protocol::TickerEntry& t : tickers)
        securities_.restore(t.ticker, t.time, t.side, t.reverse, t.interval, t.date, batch);

    const int count = static_cast<int>(list_.count());
    batch.write(protocol::loadedOrdersText(count), std::string_view{}, loglevel::kUser);
    return count;
}

void OrderBook::release() {
    {
        std::lock_guard lock(state_.stateMutex);
        if (exists_) {
            list_.Clear();
            early_.clear();
            securities_.clear();
            exists_ = false;
        }
    }
    // what was saved reaches the disk before the host may unload the library
    writer_.stop();
}

std::optional<OrderFileSnapshot> OrderBook::prepareSave() {
    std::lock_guard lock(state_.stateMutex);
    // before the start path created the book, a save would replace today's file by an empty one
    if (!exists_) return std::nullopt;

    OrderFileSnapshot snapshot;
    snapshot.generation = ++saveGeneration_;
    snapshot.path = state_.workFile(kFileName);
    snapshot.date = state_.currentDate.load();
    snapshot.countActions = list_.countActions();
    snapshot.orderCount = static_cast<int>(list_.count());
    snapshot.orderLines.reserve(lastLinesSize_ + 256);
    list_.appendFileLines(snapshot.orderLines);
    lastLinesSize_ = snapshot.orderLines.size();
    for (const SecurityInfo& s : securities_.list())
        snapshot.tickers.push_back({s.name, s.time, s.side, s.reverse, s.interval, s.date});
    return snapshot;
}

int OrderBook::commitSave(std::optional<OrderFileSnapshot> snapshot) {
    if (!snapshot) return 0;
    return writer_.write(std::move(*snapshot));
}

int OrderBook::save() { return commitSave(prepareSave()); }

bool OrderBook::waitFlushed() { return writer_.waitSynced(); }

void OrderBook::reportOrder(const zelvoOrder& order) {
    LogBatch batch(log_, panel_);
    reportOrder(order, batch);
}

void OrderBook::reportOrder(const zelvoOrder& order, LogBatch& batch) {
    std::string line = protocol::orderCommandText(order);
    batch.write(line);
    batch.queueCommand(std::move(line));
}

}  // namespace zelvo
