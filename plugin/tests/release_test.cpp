// Init and Release of the library as the host calls them.
#include <gtest/gtest.h>

#include <fstream>

#include "plugin/testing/module/plugin_fixture.h"

using namespace zelvo;

namespace {

struct ReleaseTest : ::testing::Test, test::PluginFixture {
    ReleaseTest() : PluginFixture("release") {}
};

}  // namespace

TEST_F(ReleaseTest, SecondInitKeepsTheQueuedLines) {
    plugin.panel.queueCommand("NAME KGHM");
    EXPECT_EQ(plugin.init(), 1);
    EXPECT_EQ(plugin.init(), 1);
    EXPECT_EQ(plugin.panel.pendingCommands(), std::vector<std::string>{"NAME KGHM"});
}

TEST_F(ReleaseTest, ReleaseBeforeAnyStartLeavesTheOrderFileAlone) {
    const std::string today = "0 20261214 0\r\nWalory\r\n";
    writeWorkFile("orders_list.txt", today);
    EXPECT_EQ(plugin.release(), 1);
    std::ifstream in(plugin.workFile("orders_list.txt"), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, today);
}

TEST_F(ReleaseTest, ReleaseForgetsWhatWaitedForThisRun) {
    plugin.panel.queueCommand("NAME KGHM");
    plugin.session.clientFilters.add("ClOrdID=\"41\" ");
    EXPECT_EQ(plugin.release(), 1);
    // a host that initialises the library again must not send the old run's lines or copy
    // notifications for the old run's client messages
    EXPECT_TRUE(plugin.panel.pendingCommands().empty());
    EXPECT_TRUE(plugin.session.clientFilters.texts().empty());
}
