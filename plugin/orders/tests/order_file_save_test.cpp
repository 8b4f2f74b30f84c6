// Saves of the order file outside the state lock: the file holds a change once the call that made
// it returns, an older snapshot never replaces a newer one, failed writes, and the flushes that
// Release and the change of day wait for. The file operations are watched (and slowed down or
// broken) through the book's injectable file layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin/orders/order_book.h"
#include "plugin/orders/order_file_ops.h"
#include "plugin/testing/orders/order_parts.h"
#include "plugin/testing/sample_order.h"
#include "plugin/testing/work_folder.h"
#include "protocol/order_file.h"
#include "testsupport/wait.h"

using namespace zelvo;
using protocol::zelvoOrder;

namespace {

constexpr int kToday = 20261214;
constexpr int kTomorrow = 20261215;

// The platform's file operations, watched: what was renamed into place, which of those files
// reached the disk, and on demand slower steps or failures.
class WatchedOps : public OrderFileOps {
public:
    platform::Outcome writeTemp(const std::filesystem::path& path, std::string_view content,
                                platform::TempFile& temp) override {
        pause();
        if (failWrites.load() > 0) {
            --failWrites;
            return platform::Outcome::failure("no space left on device", ENOSPC);
        }
        platform::Outcome outcome = OrderFileOps::writeTemp(path, content, temp);
        if (outcome) {
            std::lock_guard lock(mutex_);
            written_[temp.fd.get()] = std::string(content);
            byPath_[temp.path] = std::string(content);
        }
        return outcome;
    }
    platform::Outcome rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        pause();
        if (failRenames.load() > 0) {
            --failRenames;
            return platform::Outcome::failure("input/output error", EIO);
        }
        platform::Outcome outcome = OrderFileOps::rename(from, to);
        std::lock_guard lock(mutex_);
        if (outcome) {
            ++renames_;
            oldDurableAtRename_.push_back(durableLocked());
            inPlace_ = byPath_[from];
            dataSynced_ = false;
            folderSynced_ = false;
        }
        return outcome;
    }
    platform::Outcome syncData(int fd) override {
        {
            std::unique_lock lock(mutex_);
            syncEntered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !holdSyncs_; });
        }
        platform::Outcome outcome = OrderFileOps::syncData(fd);
        std::lock_guard lock(mutex_);
        if (outcome && written_[fd] == inPlace_) dataSynced_ = true;
        written_.erase(fd);
        return outcome;
    }
    platform::Outcome syncFolder(const std::filesystem::path& path) override {
        platform::Outcome outcome = OrderFileOps::syncFolder(path);
        std::lock_guard lock(mutex_);
        if (outcome && dataSynced_) folderSynced_ = true;
        return outcome;
    }

    // The file in place has its data and its folder entry on the disk.
    bool durable() const {
        std::lock_guard lock(mutex_);
        return durableLocked();
    }
    int renames() const {
        std::lock_guard lock(mutex_);
        return renames_;
    }
    // For each rename: whether the file it replaced had reached the disk.
    std::vector<bool> oldDurableAtRename() const {
        std::lock_guard lock(mutex_);
        return oldDurableAtRename_;
    }
    // Flushes wait until released; the first one that waits is reported.
    void holdSyncs(bool hold) {
        std::lock_guard lock(mutex_);
        holdSyncs_ = hold;
        syncEntered_ = false;
        changed_.notify_all();
    }
    bool syncEntered() const {
        std::lock_guard lock(mutex_);
        return syncEntered_;
    }

    std::atomic<int> failWrites{0};
    std::atomic<int> failRenames{0};
    // a pause before each write and rename: a slower writer. A pause in time rather than a count
    // of yields, which a busy machine stretches without bound by running its other work in each.
    std::atomic<int> pauseMicroseconds{0};

private:
    void pause() const {
        if (const int us = pauseMicroseconds.load(); us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
    bool durableLocked() const { return renames_ == 0 || folderSynced_; }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, std::string> written_;
    std::map<std::filesystem::path, std::string> byPath_;
    std::string inPlace_;
    int renames_ = 0;
    bool dataSynced_ = false;
    bool folderSynced_ = false;
    bool holdSyncs_ = false;
    bool syncEntered_ = false;
    std::vector<bool> oldDurableAtRename_;
};

struct WatchedOpsHolder {
    WatchedOps ops;
};

class OrderFileSaveTest : public ::testing::Test, protected WatchedOpsHolder, public test::PartsFixture<test::OrderParts> {
protected:
    OrderFileSaveTest() : PartsFixture("ordersave", &ops) { parts.currentDate = kToday; }

    OrderBook& book() { return parts.book; }
    std::filesystem::path filePath() const { return dir.path() / "orders_list.txt"; }
    std::string fileText() const { return workFileText("orders_list.txt"); }
    // The file as a new reader finds it.
    protocol::OrderFileLoad readFile() const { return protocol::loadOrderFile(filePath(), kToday); }
    static const zelvoOrder* orderIn(const protocol::OrderFileLoad& load, const std::string& ordId) {
        for (const zelvoOrder& o : load.contents.orders)
            if (o.ordId == ordId) return &o;
        return nullptr;
    }
    // Entries of the log file holding `text` (a LOG line sent to the panel is logged too, with
    // two blanks after its time).
    std::size_t logged(std::string_view text) const {
        const std::string log = logText();
        std::size_t count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }
    zelvoOrder placed(const std::string& ordId) {
        return test::sampleOrder().ordId(ordId).localId(book().nextID()).status(1).account("ACC1").ticker("ABC");
    }
    static zelvoOrder fill(const std::string& ordId, int filled) {
        return test::bareOrder().ordId(ordId).status(4).filled(filled);
    }
};

}  // namespace

// Threads that change orders at once, with a slowed writer: every call answers only once the file
// holds its change, and a reader meanwhile never sees the file go back to an older state.
TEST_F(OrderFileSaveTest, ChangesFromSeveralThreadsNeverLeaveAnOlderFile) {
    book().reset();
    parts.securities.add("ABC");
    constexpr int kFillers = 3;
    constexpr int kFills = 40;
    constexpr int kAdds = 40;
    for (int t = 0; t < kFillers; ++t) book().add(placed("F" + std::to_string(t)));
    ASSERT_EQ(book().save(), kFillers);
    ops.pauseMicroseconds = 100;

    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    // execution reports: the filled quantity of one order grows with every report
    for (int t = 0; t < kFillers; ++t) {
        threads.emplace_back([this, t] {
            const std::string id = "F" + std::to_string(t);
            for (int k = 1; k <= kFills; ++k) {
                ASSERT_TRUE(book().applyAnswer(fill(id, k), "ASYNC"));
                const auto load = readFile();
                const zelvoOrder* stored = orderIn(load, id);
                ASSERT_NE(stored, nullptr);
                EXPECT_GE(stored->filled, k) << "the report's change is not in the file after it returned";
            }
        });
    }
    // new orders, as an order function stores them: each counted, the file saved
    threads.emplace_back([this] {
        for (int i = 0; i < kAdds; ++i) {
            std::optional<OrderFileSnapshot> pending;
            {
                std::lock_guard state(parts.stateMutex);
                book().add(placed("N" + std::to_string(i)));
                book().addAction();
                pending = book().prepareSave();
            }
            EXPECT_GT(book().commitSave(std::move(pending)), 0);
            const auto load = readFile();
            EXPECT_NE(orderIn(load, "N" + std::to_string(i)), nullptr);
            EXPECT_GE(load.contents.countActions, i + 1);
        }
    });
    // a reader: whole files only, and nothing ever goes back
    std::thread reader([&] {
        std::map<std::string, int> filled;
        int actions = 0;
        std::size_t orders = 0;
        while (!done.load()) {
            const auto load = readFile();
            ASSERT_EQ(load.status, protocol::OrderFileStatus::Read);
            ASSERT_FALSE(load.truncated);
            ASSERT_FALSE(load.tickerBlockMissing);
            EXPECT_GE(load.contents.countActions, actions);
            EXPECT_GE(load.contents.orders.size(), orders);
            actions = load.contents.countActions;
            orders = load.contents.orders.size();
            for (const zelvoOrder& o : load.contents.orders) {
                EXPECT_GE(o.filled, filled[o.ordId]) << o.ordId << " went back to an older file";
                filled[o.ordId] = o.filled;
            }
        }
    });
    for (auto& th : threads) th.join();
    done = true;
    reader.join();

    const auto load = readFile();
    EXPECT_EQ(load.contents.orders.size(), static_cast<std::size_t>(kFillers + kAdds));
    EXPECT_EQ(load.contents.countActions, kAdds);
    for (int t = 0; t < kFillers; ++t) EXPECT_EQ(orderIn(load, "F" + std::to_string(t))->filled, kFills);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);  // the order file and the log: no temporary file left behind
}

// A run of failed writes (a full disk, a rename refused): the previous file stays whole, no
// ACTIONS line goes out, the failure is logged once for the run; the next write that succeeds
// holds everything, and a later run of failures is logged again.
TEST_F(OrderFileSaveTest, FailedWritesAreLoggedOnceAndTheNextSaveCatchesUp) {
    book().reset();
    parts.securities.add("ABC");
    book().add(placed("101"));
    ASSERT_EQ(book().save(), 1);
    std::string before = fileText();
    std::size_t actionsBefore = commands("ACTIONS").size();

    struct Failure {
        const char* what;
        int writes;
        int renames;
    };
    const std::vector<Failure> failures = {{"full disk", 3, 0}, {"rename refused", 0, 2}, {"both", 1, 1}};
    std::size_t runs = 0;
    int orders = 1;
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        ops.failWrites = f.writes;
        ops.failRenames = f.renames;
        for (int i = 0; i < f.writes + f.renames; ++i) {
            book().add(placed("X" + std::to_string(orders)));
            ++orders;
            EXPECT_EQ(book().save(), 0);
            EXPECT_EQ(fileText(), before);
        }
        ++runs;
        EXPECT_EQ(logged("] Błąd zapisu listy zleceń"), runs);
        EXPECT_EQ(commands("ACTIONS").size(), actionsBefore);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, 2u);  // no temporary file left behind

        // a setter's save succeeds and brings everything in
        parts.securities.setSide("ABC", 2);
        const auto load = readFile();
        EXPECT_EQ(load.contents.orders.size(), static_cast<std::size_t>(orders));
        EXPECT_EQ(commands("ACTIONS").size(), actionsBefore + 1);
        ASSERT_EQ(book().save(), orders);
        EXPECT_EQ(logged("] Błąd zapisu listy zleceń"), runs);  // success logs nothing
        ops.failWrites = 0;
        ops.failRenames = 0;
        EXPECT_TRUE(book().find("X" + std::to_string(orders - 1)));
        // the next round compares against this file
        before = fileText();
        actionsBefore = commands("ACTIONS").size();
    }
}

// Release returns only once the file in place, with the folder entry that names it, is on the
// disk; so does the change of day, which also flushes the old day's file before replacing it.
TEST_F(OrderFileSaveTest, ReleaseAndTheChangeOfDayLeaveTheFileOnTheDisk) {
    // the flushes are held back until one of them has started: the book must wait for them
    const auto releaseFlushesOnceStarted = [this] {
        return std::thread([this] {
            EXPECT_TRUE(test::waitUntil([this] { return ops.syncEntered(); }));
            ops.holdSyncs(false);
        });
    };

    book().reset();
    parts.securities.add("ABC");
    book().add(placed("101"));
    ops.holdSyncs(true);
    ASSERT_EQ(book().save(), 1);
    EXPECT_FALSE(ops.durable());  // renamed, not yet flushed: the save did not wait
    std::thread opener = releaseFlushesOnceStarted();
    EXPECT_TRUE(book().checkDayChange(kTomorrow));
    opener.join();
    EXPECT_TRUE(ops.durable());
    // the rename of the new day's file came after the old day's file was on the disk
    ASSERT_EQ(ops.oldDurableAtRename().size(), 2u);
    EXPECT_TRUE(ops.oldDurableAtRename()[1]);
    EXPECT_EQ(fileText().rfind("0 20261215 0\r\n", 0), 0u);

    parts.currentDate = kTomorrow;
    book().add(placed("201"));
    ops.holdSyncs(true);
    ASSERT_EQ(book().save(), 1);
    EXPECT_FALSE(ops.durable());
    opener = releaseFlushesOnceStarted();
    book().release();
    opener.join();
    EXPECT_TRUE(ops.durable());
    EXPECT_NE(fileText().find(" 201 "), std::string::npos);

    // a later start path saves again: the flushing starts again
    book().reset();
    book().add(placed("301"));
    ASSERT_EQ(book().save(), 1);
    book().release();
    EXPECT_TRUE(ops.durable());
}

// Reports the reader has at hand are merged one by one, each change with its SND and ORDER lines
// at once (the state that report produced), and saved together: one file for the run, its
// ACTIONS line after it. A change of day between a deferred report and the settle leaves nothing
// to add.
TEST_F(OrderFileSaveTest, ARunOfReportsIsSavedOnceWhenItEnds) {
    book().reset();
    parts.securities.add("ABC");
    for (const char* id : {"101", "102", "103"}) book().add(placed(id));
    ASSERT_EQ(book().save(), 3);
    const std::string before = fileText();
    const int renames = ops.renames();
    const std::size_t from = parts.panel.pendingCommands().size();

    std::vector<std::string> states;  // the ORDER line each change must give
    for (const auto& [id, filled] : std::vector<std::pair<std::string, int>>{{"102", 5}, {"101", 1}, {"102", 7}}) {
        const std::string entry = "ExecRpt " + id + " " + std::to_string(filled);
        EXPECT_TRUE(book().applyReport(fill(id, filled), entry, "ASYNC", true));
        states.push_back(protocol::orderCommandText(*book().find(id)));
    }
    EXPECT_FALSE(book().applyReport(fill("999", 1), "ExecRpt 999 1", "ASYNC", true));  // kept for later: no change
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(book().find("102")->filled, 7);  // the book has them at once

    book().settleReports(false);
    EXPECT_EQ(ops.renames(), renames + 1);
    const auto load = readFile();
    EXPECT_EQ(orderIn(load, "102")->filled, 7);
    EXPECT_EQ(orderIn(load, "101")->filled, 1);
    std::vector<std::string> lines;  // without the LOG lines
    const auto queued = parts.panel.pendingCommands();
    for (std::size_t i = from; i < queued.size(); ++i)
        if (queued[i].rfind("LOG ", 0) != 0) lines.push_back(queued[i]);
    EXPECT_EQ(lines, (std::vector<std::string>{"SND 4", states[0], "SND 4", states[1], states[2], "ACTIONS 0"}));
    EXPECT_NE(states[0], states[2]);
    // each logged as its entry and as the queued line, after the entry of the report that gave it
    for (const std::string& state : states) EXPECT_EQ(logged(state), 2u) << state;
    const std::string log = logText();
    const auto report = log.find("] ExecRpt 102 5 ASYNC\r\n");
    const auto snd = log.find("] SND 4 \r\n", report);
    const auto order = log.find("] " + states[0] + " \r\n", snd);
    EXPECT_NE(report, std::string::npos);
    EXPECT_NE(snd, std::string::npos);
    EXPECT_NE(order, std::string::npos);
    EXPECT_LT(order, log.find("] ExecRpt 101 1 ASYNC\r\n"));
    EXPECT_EQ(logged("] ExecRpt 999 1 ASYNC\r\n"), 1u);

    // nothing left: a second settle does nothing
    book().settleReports(false);
    EXPECT_EQ(ops.renames(), renames + 1);

    // a report without deferral saves the deferred ones with it
    book().applyReport(fill("103", 2), "", "ASYNC", true);
    book().applyReport(fill("101", 3), "", "ASYNC", false);
    EXPECT_EQ(ops.renames(), renames + 2);
    EXPECT_EQ(orderIn(readFile(), "103")->filled, 2);

    // deferred across a change of day: its ORDER line went at once, the new day's file is saved,
    // and the settle adds no line
    book().applyReport(fill("103", 4), "", "ASYNC", true);
    const std::size_t orderLines = commands("ORDER").size();
    EXPECT_TRUE(book().checkDayChange(kTomorrow));
    book().settleReports(false);
    EXPECT_EQ(commands("ORDER").size(), orderLines);
    EXPECT_EQ(readFile().contents.orders.size(), 0u);
}
