// The module object's side of the panel link, over loopback against the fake panel: a connection
// lifts the time-out of synchronous answers a panel set before, and Release stops the link's
// threads while a panel is connected.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "plugin/plugin.h"
#include "plugin/testing/standin_support.h"
#include "standins/fakepanel/fake_panel.h"
#include "testsupport/temp_dir.h"
#include "testsupport/text.h"
#include "testsupport/wait.h"

using namespace zelvo;
using test::countOf;
using test::waitUntil;

namespace {

// A library and a fake panel in this process; the link connected directly (no receiver).
class PanelWireTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelwire"};
    platform::ManualClock clock{1000};
    standins::FakePanel panel{test::withoutConnectMessages()};
    // last: its threads end before what they use goes away
    Plugin plugin{PluginConfig{dir.path(), &clock}};

    void connect() {
        ASSERT_TRUE(panel.start());
        ASSERT_EQ(plugin.panel.readPanelPort(), 1);
        ASSERT_EQ(plugin.panel.connectPanel(), 0);
        ASSERT_TRUE(panel.waitForConnection(1, test::kWaitLimit));
    }
};

// A fake panel that publishes and is connected by the receiver thread.
class PanelReceiverTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelrecv"};
    platform::ManualClock clock{1000};
    Plugin plugin{PluginConfig{dir.path(), &clock}};
};

}  // namespace

// A panel connection starts from the defaults (log level 2, no time-out) until the panel's own
// CM_SETUP: nothing an earlier panel set lingers.
TEST_F(PanelWireTest, AConnectionStartsFromTheDefaultSettings) {
    plugin.log.setLevel(0);
    plugin.transport.syncTimeout.store(900);
    connect();
    EXPECT_EQ(plugin.log.level(), 2);
    EXPECT_EQ(plugin.transport.syncTimeout.load(), 0u);
}

TEST_F(PanelReceiverTest, ReleaseStopsBothThreadsWhileConnected) {
    standins::FakePanel panel;
    ASSERT_TRUE(panel.start());
    ASSERT_TRUE(plugin.panel.startReceiver());
    ASSERT_TRUE(waitUntil([&] { return countOf(panel.lineTexts(), "OK") == 2; }));
    EXPECT_EQ(plugin.release(), 1);
    EXPECT_FALSE(plugin.panel.receiverRunning());
    EXPECT_FALSE(plugin.panel.senderRunning());
    // the panel sees the connection end and would close itself
    EXPECT_TRUE(panel.waitUntilFinished(test::kWaitLimit));
}
