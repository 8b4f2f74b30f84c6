// syncBusy: taken in one step by one request at a time; looking at it takes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "plugin/base/sync_busy.h"

using namespace zelvo;

TEST(SyncBusy, OneHolderAtATime) {
    SyncBusy busy;
    EXPECT_FALSE(busy.held());
    {
        std::unique_lock first(busy, std::try_to_lock);
        ASSERT_TRUE(first.owns_lock());
        EXPECT_TRUE(busy.held());
        std::unique_lock second(busy, std::try_to_lock);
        EXPECT_FALSE(second.owns_lock());
    }
    EXPECT_FALSE(busy.held());
    std::unique_lock again(busy, std::try_to_lock);
    EXPECT_TRUE(again.owns_lock());
}

// A request coming while others only look (the guard before its status question) is never
// refused: a look that took the flag for a moment would refuse it now and then.
TEST(SyncBusy, LookingNeverRefusesARequest) {
    SyncBusy busy;
    std::atomic<bool> stop{false};
    std::atomic<long> looks{0};
    std::vector<std::thread> lookers;
    for (int i = 0; i < 3; ++i) {
        lookers.emplace_back([&] {
            while (!stop.load()) {
                if (!busy.held()) ++looks;
            }
        });
    }
    int refused = 0;
    for (int i = 0; i < 200000; ++i) {
        std::unique_lock request(busy, std::try_to_lock);
        if (!request.owns_lock()) ++refused;
    }
    stop = true;
    for (auto& t : lookers) t.join();
    EXPECT_EQ(refused, 0);
}
