#pragma once
// Puts snapshots of the order file in place outside the state lock, and flushes them to the disk
// in the background.
//
// Durability of "orders_list.txt":
// - When write() answers success for a snapshot, the file holds that snapshot or a newer one: it
//   was written to a temporary file and renamed over the old one, so another process that opens
//   the file from then on reads the change. No fsync is on that path.
// - The data and the folder are flushed (fsync) by a thread of the writer right after; renames
//   that come while a flush runs are flushed together by the next one. waitSynced() waits for
//   the flush of everything renamed so far; the book calls it before Release returns and before
//   and after the change of day writes the new day's file.
// - A reader never sees a half or an empty file: the file is replaced only by a rename of a
//   complete one. A crash of the host loses nothing that was renamed (the data is in the
//   system's cache). A crash of the whole machine (power, kernel) may lose the renames of the
//   moment before their flush; what the disk then holds depends on the file system: ext4 in its
//   default mode writes the data of a file renamed over another before the rename, so the file
//   is an older whole one; a file system without that ordering may show it empty.
// - An older snapshot never replaces a newer one: snapshots are numbered under the state lock;
//   the writer lock puts them in place in that order, and a writer whose snapshot a newer one
//   already covers writes nothing. Writers that wait together are served by one write of the
//   newest snapshot among them.
// - A failed write leaves the previous file whole; the failure is logged once until a write
//   succeeds again, and the next successful write holds everything the failed ones had.
//
// Locks (plugin.h): writeMutex_ is never taken with the state lock held; while it is held the
// log and the command queue may be used. slotMutex_ and syncMutex_ are leaves. controlMutex_
// starts and stops the flushing thread and is held across its join; the thread never takes it.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/unique_fd.h"
#include "plugin/orders/order_file_ops.h"
#include "protocol/order_file.h"

namespace zelvo {

class Log;
class PanelLines;

// What one save writes, taken under the state lock: numbered, with the order lines already
// formatted (each with its CR LF).
struct OrderFileSnapshot {
    std::uint64_t generation = 0;  // later snapshots have larger numbers
    std::filesystem::path path;
    int date = 0;
    int countActions = 0;
    int orderCount = 0;
    std::string orderLines;
    std::vector<protocol::TickerEntry> tickers;
};

class OrderFileWriter {
public:
    static constexpr std::string_view kSaveFailedText = "Błąd zapisu listy zleceń";

    // `ops` null: the platform's file operations.
    OrderFileWriter(Log& log, PanelLines& panel, OrderFileOps* ops = nullptr);
    ~OrderFileWriter();
    OrderFileWriter(const OrderFileWriter&) = delete;
    OrderFileWriter& operator=(const OrderFileWriter&) = delete;

    // Puts `snapshot`, or a newer one a writer waiting meanwhile brought, in place, then queues
    // "ACTIONS n" with the count of the file written. Answers the number of orders of the file
    // now in place; 0 when the write that was to hold this snapshot failed (logged, no ACTIONS
    // line, the previous file whole). Never with the state lock held.
    int write(OrderFileSnapshot snapshot);
    // Waits until the data and the folder of every file renamed so far are flushed; false when a
    // flush failed (logged).
    bool waitSynced();
    // waitSynced(), then the flushing thread ends; a later write() starts it again.
    void stop();

private:
    struct Attempt {
        std::uint64_t generation = 0;
        bool ok = false;
        int orderCount = 0;
    };

    Attempt put(OrderFileSnapshot& snapshot);
    void handOver(platform::UniqueFd fd, const std::filesystem::path& path, std::uint64_t generation);
    void syncMain();
    void logFailure(bool& failing, std::string_view detail);

    Log& log_;
    PanelLines& panel_;
    OrderFileOps ownOps_;
    OrderFileOps& ops_;

    std::mutex writeMutex_;
    Attempt attempted_;           // the newest snapshot a write was tried with (writeMutex_)
    bool writeFailing_ = false;   // the last write failed and was logged (writeMutex_)

    std::mutex slotMutex_;
    std::optional<OrderFileSnapshot> newest_;  // the newest snapshot not yet tried (slotMutex_)

    std::mutex controlMutex_;
    std::thread syncThread_;  // controlMutex_

    std::mutex syncMutex_;
    std::condition_variable syncChanged_;
    platform::UniqueFd syncFd_;  // the newest renamed file waiting for its flush
    std::vector<platform::UniqueFd> toClose_;  // renamed files replaced before their flush
    std::filesystem::path syncPath_;
    std::uint64_t renamed_ = 0;  // generation of the newest file renamed
    std::uint64_t synced_ = 0;   // generation of the newest file whose flush is over
    bool syncOk_ = true;         // how that flush ended
    bool syncFailing_ = false;   // a failed flush was logged (sync thread only)
    bool stopping_ = false;
};

}  // namespace zelvo
