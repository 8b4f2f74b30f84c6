// The log's trace output through the host's site: only while the trace bit is set, and the copy
// of the text handed to the host is given back.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "plugin/host/host_site.h"
#include "plugin/testing/fake_site.h"
#include "plugin/testing/log/log_parts.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;

namespace {

class LogTest : public ::testing::Test {
protected:
    test::TempDir dir{"log"};
    platform::ManualClock clock{1000, {2026, 1, 5, 9, 3, 7}};
    HostSite host;
    test::LogParts parts{dir.path(), &clock, &host};
};

}  // namespace

TEST_F(LogTest, TraceOnlyWithTheTraceBitAndGivesItsCopyBack) {
    auto& site = test::FakeSite::instance();
    site.reset();
    host.set(site.interface());
    parts.log.trace("BUY ABC");
    EXPECT_TRUE(site.calls.empty());
    parts.testFlags = kTestFlagTrace;
    parts.log.trace("BUY ABC");
    ASSERT_EQ(site.calls.size(), 1u);
    EXPECT_EQ(site.calls[0].name, "_TRACE");
    ASSERT_EQ(site.calls[0].args.size(), 1u);
    EXPECT_EQ(site.calls[0].args[0], "BUY ABC");
    EXPECT_TRUE(site.live.empty());
    EXPECT_EQ(site.badFrees, 0);
}
