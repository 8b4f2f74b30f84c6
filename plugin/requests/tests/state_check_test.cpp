// The link-state check before order actions.
#include <gtest/gtest.h>

#include "plugin/plugin.h"
#include "plugin/requests/state_check.h"

using namespace zelvo;

// Each case starts a new plugin with last error 7, so a passing state shows the error untouched
// and no line. A refusal returns 1 with one `ERR` line. Order matters: `0x106` gives -41
// (OFF-LINE), although `0x6` on its own gives -42.
TEST(CheckState, FirstMatchingRuleWins) {
    struct Case {
        int status;
        int result;
        int error;
        const char* line;
    } cases[] = {
        {0x2, 1, -40, "ERR Plugin nie zalogowany!Q"},
        {0x102, 1, -40, "ERR Plugin nie zalogowany!Q"},
        {0x104, 1, -41, "ERR Plugin OFF-LINE!Q"},
        {0x106, 1, -41, "ERR Plugin OFF-LINE!Q"},
        {0x6, 1, -42, "ERR Plugin odłączony od KIV!Q"},
        {0xC, 1, -43, "ERR Plugin wylogowany!Q"},
        {0x4, 0, 7, nullptr},
        {0x204, 0, 7, nullptr},
        {0x424, 0, 7, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Plugin plugin;
        plugin.lastError.set(7);
        plugin.statusKIV = c.status;
        EXPECT_EQ(checkState(plugin.parts), c.result);
        EXPECT_EQ(plugin.lastError.get(), c.error);
        auto lines = plugin.panel.pendingCommands();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}
