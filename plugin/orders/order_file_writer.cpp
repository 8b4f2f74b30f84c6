#include "plugin/orders/order_file_writer.h"

#include <utility>

#include "plugin/log/log.h"
#include "plugin/log/panel_lines.h"
#include "protocol/command_texts.h"

namespace zelvo {

OrderFileWriter::OrderFileWriter(Log& log, PanelLines& panel, OrderFileOps* ops)
    : log_(log), panel_(panel), ops_(ops ? *ops : ownOps_) {}

OrderFileWriter::~OrderFileWriter() { stop(); }

int OrderFileWriter::write(OrderFileSnapshot snapshot) {
    const std::uint64_t generation = snapshot.generation;
    {
        std::lock_guard slot(slotMutex_);
        if (!newest_ || newest_->generation < generation) newest_ = std::move(snapshot);
    }
    std::lock_guard lock(writeMutex_);
    // a write since ours was handed in tried a snapshot taken after ours: its outcome is ours
    if (attempted_.generation >= generation) return attempted_.ok ? attempted_.orderCount : 0;
    std::optional<OrderFileSnapshot> newest;
    {
        std::lock_guard slot(slotMutex_);
        newest.swap(newest_);
    }
    // ours or a newer one waits in the slot: only a write under writeMutex_ empties it, and that
    // write would have answered for ours above
    attempted_ = put(*newest);
    return attempted_.ok ? attempted_.orderCount : 0;
}

OrderFileWriter::Attempt OrderFileWriter::put(OrderFileSnapshot& snapshot) {
    Attempt attempt{snapshot.generation, false, snapshot.orderCount};
    const std::string text = protocol::formatOrderFile(snapshot.date, snapshot.countActions,
                                                       static_cast<std::size_t>(snapshot.orderCount),
                                                       snapshot.orderLines, snapshot.tickers);
    platform::TempFile temp;
    platform::Outcome outcome = ops_.writeTemp(snapshot.path, text, temp);
    if (outcome) {
        outcome = ops_.rename(temp.path, snapshot.path);
        if (!outcome) ops_.discard(temp);
    }
    if (!outcome) {
        logFailure(writeFailing_, "Nie można zapisać pliku " + snapshot.path.string() + " (" + outcome.error + ")");
        return attempt;
    }
    writeFailing_ = false;
    attempt.ok = true;
    // the panel's count follows the file: after the rename, in the order of the files
    panel_.queueCommand(protocol::cmd::actions(snapshot.countActions));
    handOver(std::move(temp.fd), snapshot.path, snapshot.generation);
    return attempt;
}

void OrderFileWriter::logFailure(bool& failing, std::string_view detail) {
    // once for a run of failures: a full disk would otherwise log at every change
    if (failing) return;
    failing = true;
    log_.write(kSaveFailedText, detail, loglevel::kUser);
}

void OrderFileWriter::handOver(platform::UniqueFd fd, const std::filesystem::path& path, std::uint64_t generation) {
    // under controlMutex_: a stop() meanwhile would leave the file to no thread
    std::lock_guard control(controlMutex_);
    {
        std::lock_guard lock(syncMutex_);
        // a file renamed earlier and not flushed yet is replaced on the disk by this one: its
        // flush would be wasted; the flushing thread closes it (see syncMain)
        if (syncFd_.valid()) toClose_.push_back(std::move(syncFd_));
        syncFd_ = std::move(fd);
        syncPath_ = path;
        renamed_ = generation;
        stopping_ = false;
    }
    if (!syncThread_.joinable()) syncThread_ = std::thread([this] { syncMain(); });
    syncChanged_.notify_all();
}

void OrderFileWriter::syncMain() {
    // The file in place stays open here until a newer one has replaced it: the system frees a
    // replaced file's blocks when its last name and descriptor go, and that work is then done
    // here rather than inside the next save's rename.
    platform::UniqueFd inPlace;
    std::vector<platform::UniqueFd> replaced;
    std::unique_lock lock(syncMutex_);
    for (;;) {
        syncChanged_.wait(lock, [this] { return stopping_ || syncFd_.valid(); });
        if (!syncFd_.valid()) return;  // stopping, and everything is flushed
        platform::UniqueFd fd = std::move(syncFd_);
        replaced.swap(toClose_);
        const std::filesystem::path path = syncPath_;
        const std::uint64_t generation = renamed_;
        lock.unlock();

        // the data first, then the folder entry that points to it
        platform::Outcome outcome = ops_.syncData(fd.get());
        if (outcome) outcome = ops_.syncFolder(path);
        replaced.clear();
        inPlace = std::move(fd);
        if (outcome)
            syncFailing_ = false;
        else
            logFailure(syncFailing_, "Nie można zapisać pliku " + path.string() + " (" + outcome.error + ")");

        lock.lock();
        synced_ = generation;
        syncOk_ = outcome.ok;
        syncChanged_.notify_all();
    }
}

bool OrderFileWriter::waitSynced() {
    std::unique_lock lock(syncMutex_);
    const std::uint64_t target = renamed_;
    syncChanged_.wait(lock, [&] { return synced_ >= target; });
    return syncOk_;
}

void OrderFileWriter::stop() {
    std::lock_guard control(controlMutex_);
    if (!syncThread_.joinable()) return;
    {
        std::lock_guard lock(syncMutex_);
        stopping_ = true;
    }
    syncChanged_.notify_all();
    // the thread flushes what is waiting before it ends
    syncThread_.join();
}

}  // namespace zelvo
