/*
 * Tests HostMemory, which keeps a tally of the blocks it hands out: live block and byte counts,
 * and release telling a proper free from a double free, a foreign pointer and null. The last test
 * checks that the tally stays whole when four threads allocate and release at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "standins/host/host_memory.h"

namespace zelvo::host {
namespace {

using FreeResult = HostMemory::FreeResult;

TEST(HostMemory, AccountsForLiveBlocks) {
    HostMemory memory;
    void* a = memory.allocate(50);
    // A zero-byte request still returns a non-null block, counted as one block of 0 bytes.
    void* b = memory.allocate(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::memset(a, 'x', 50);
    EXPECT_TRUE(memory.isLive(a));
    EXPECT_EQ(memory.live().blocks, 2u);
    EXPECT_EQ(memory.live().bytes, 50u);
    EXPECT_EQ(memory.release(a), FreeResult::Freed);
    EXPECT_FALSE(memory.isLive(a));
    EXPECT_EQ(memory.live().blocks, 1u);
    EXPECT_EQ(memory.live().bytes, 0u);
}

TEST(HostMemory, TellsDoubleFreeFromForeignMemoryAndLeavesBothAlone) {
    HostMemory memory;
    void* a = memory.allocate(16);
    EXPECT_EQ(memory.release(a), FreeResult::Freed);
    // A freed block stays remembered, so every later release of it reports DoubleFree, not
    // NotOurs.
    EXPECT_EQ(memory.release(a), FreeResult::DoubleFree);
    EXPECT_EQ(memory.release(a), FreeResult::DoubleFree);

    char local[8];
    EXPECT_EQ(memory.release(local), FreeResult::NotOurs);
    EXPECT_EQ(memory.release(nullptr), FreeResult::Null);
    // None of the double, foreign or null releases changed the count.
    EXPECT_EQ(memory.live().blocks, 0u);
}

TEST(HostMemory, KeepsItsAccountUnderConcurrentUse) {
    HostMemory memory;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&memory] {
            // Each of the 4 threads makes 2000 allocate/release pairs with sizes 8 to 39, and
            // every release must find its own block freed.
            for (int i = 0; i < 2000; ++i) {
                void* p = memory.allocate(8 + i % 32);
                if (memory.release(p) != FreeResult::Freed) ADD_FAILURE() << "lost a block";
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(memory.live().blocks, 0u);
}

}  // namespace
}  // namespace zelvo::host
