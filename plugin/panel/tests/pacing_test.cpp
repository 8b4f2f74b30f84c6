// The spacing of order actions at the panel's rate.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "plugin/testing/panel/panel_parts.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;

// Each test reads a wait as how far the manual clock, starting at 1000 ms, moved during
// paceActions.
class PacingTest : public ::testing::Test {
protected:
    test::TempDir dir{"pacing"};
    platform::ManualClock clock{1000};
    // Declared after dir and clock, so both exist before the parts are built on them.
    test::PanelParts parts{dir.path(), &clock};

    // Paces one action and gives how long it waited.
    std::uint32_t pace() {
        const std::uint32_t before = clock.tickMs();
        parts.panel.paceActions();
        // An unsigned difference, so the wait comes out right even if the counter wraps in
        // between.
        return clock.tickMs() - before;
    }
};

TEST_F(PacingTest, FirstActionNeverWaitsThenDefaultSpacing) {
    EXPECT_DOUBLE_EQ(parts.panel.actionInterval(), 1250.0);
    EXPECT_EQ(pace(), 0u);
    const std::uint32_t waited = pace();
    EXPECT_GE(waited, 1250u);
    // The upper bound leaves one millisecond of slack.
    EXPECT_LE(waited, 1251u);
}

TEST_F(PacingTest, WaitsOnlyForWhatIsLeft) {
    pace();
    clock.advanceMs(1000);
    const std::uint32_t waited = pace();
    // 1000 of the 1250 ms have already passed, so only 250 ms remain.
    EXPECT_GE(waited, 250u);
    EXPECT_LE(waited, 251u);
    // 1251 ms since the last action is past the interval: no wait.
    clock.advanceMs(1251);
    EXPECT_EQ(pace(), 0u);
}

TEST_F(PacingTest, PanelRateSetsTheInterval) {
    // 10000 / 20 gives 500 ms between actions.
    parts.panel.setActionInterval(10000.0 / 20);  // CM_ACTIONS CNT=20
    pace();
    const std::uint32_t waited = pace();
    EXPECT_GE(waited, 500u);
    EXPECT_LE(waited, 501u);
}

TEST(PacingWrapTest, TickCounterWrapDoesNotMatter) {
    test::TempDir dir{"pacing"};
    platform::ManualClock clock{0xFFFFFF00u};  // wraps 256 ms from now
    test::PanelParts parts{dir.path(), &clock};
    parts.panel.paceActions();
    // The second action falls past the wrap of the 32-bit counter, yet 1250 - 1000 still leaves a
    // 250 ms wait.
    clock.advanceMs(1000);
    const std::uint32_t before = clock.tickMs();
    parts.panel.paceActions();
    const std::uint32_t waited = clock.tickMs() - before;
    EXPECT_GE(waited, 250u);
    EXPECT_LE(waited, 251u);
}
