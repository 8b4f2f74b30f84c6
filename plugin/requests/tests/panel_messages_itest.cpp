// The panel's messages over the real channel: the fake panel sends them, the library's receiver
// thread handles each and acknowledges it with OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "plugin/plugin.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/standin_support.h"
#include "protocol/panel_message.h"
#include "standins/fakepanel/fake_panel.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::countOf;
using test::waitUntil;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 20s;  // bound of every wait; reached only when something is broken


// The UserReqTyp of every user request the simulator received from `from` on, in order.
std::vector<std::string> userRequestTypes(const tradeapp::TradeAppSimulator& sim, std::size_t from) {
    std::vector<std::string> out;
    const std::string key = "UserReqTyp=\"";
    for (const auto& r : sim.requests()) {
        if (r.index < from) continue;
        const auto at = r.text.find(key);
        if (at != std::string::npos) out.push_back(r.text.substr(at + key.size(), 1));
    }
    return out;
}

class PanelMessagesLinkTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelmsglink"};
    platform::ManualClock clock{1000};
    std::unique_ptr<standins::FakePanel> panel;
    tradeapp::TradeAppSimulator sim{test::quietSim()};  // started by the tests that need it
    // last: its threads end before what they use goes away
    Plugin plugin{PluginConfig{dir.path(), &clock}};

    // Starts the fake panel and the receiver; returns once the connect messages are acknowledged.
    void connect(standins::FakePanelOptions options = {}) {
        panel = std::make_unique<standins::FakePanel>(options);
        ASSERT_TRUE(panel->start());
        ASSERT_TRUE(plugin.panel.startReceiver());
        const std::size_t connectMessages = options.connectMessages ? 2 : 0;
        ASSERT_TRUE(waitUntil([&] { return oks() == connectMessages; }));
    }
    std::size_t oks() const { return countOf(panel->lineTexts(), "OK"); }
    // One message as the panel writes it; returns once its OK has come back.
    void send(const std::string& message) {
        const std::size_t before = oks();
        ASSERT_TRUE(panel->sendMessage(message));
        ASSERT_TRUE(waitUntil([&] { return oks() == before + 1; })) << message;
    }
    int flag(std::string_view ticker) const { return plugin.securities.find(ticker)->trading; }
    int protections(std::string_view ticker) const { return plugin.securities.find(ticker)->security; }
};

TEST_F(PanelMessagesLinkTest, ConnectMessagesSetRateLogLevelAndTimeout) {
    standins::FakePanelOptions options;
    options.actionsCount = 20;
    options.logLevel = 1;
    options.timeoutMs = 2500;
    connect(options);
    EXPECT_DOUBLE_EQ(plugin.panel.actionInterval(), 500.0);
    EXPECT_EQ(plugin.log.level(), 1);
    EXPECT_EQ(plugin.transport.syncTimeout.load(), 2500u);
}

TEST_F(PanelMessagesLinkTest, EachMessageTakesEffectAndIsAcknowledged) {
    plugin.book.reset();
    ASSERT_TRUE(plugin.securities.add("KGHM"));
    ASSERT_TRUE(plugin.securities.add("PKN"));
    connect();

    send(protocol::msg::tradingMode(3));  // bare value
    EXPECT_EQ(plugin.tradingMode.load(), 3);
    EXPECT_EQ(flag("KGHM"), -1);
    EXPECT_EQ(flag("PKN"), -1);

    send(protocol::msg::testFlags(5));
    EXPECT_EQ(plugin.testFlags.load(), 5);
    EXPECT_EQ(plugin.tradingMode.load(), 3);

    send(protocol::msg::tradingSwitch(1, "KGHM"));  // quoted values
    EXPECT_EQ(flag("KGHM"), 1);
    EXPECT_EQ(flag("PKN"), -1);

    send("<CM_TR_S TRADING=\"1\" PAPIER=\"P&#75;N\"/>");  // an escaped value
    EXPECT_EQ(flag("PKN"), 1);

    send("<CM_ACTIONS CNT=\"4\"/>");
    EXPECT_DOUBLE_EQ(plugin.panel.actionInterval(), 2500.0);
    send(protocol::msg::actions(0));  // gives no interval: the one in force stays
    EXPECT_DOUBLE_EQ(plugin.panel.actionInterval(), 2500.0);

    send(protocol::msg::setup(1, 4000));
    EXPECT_EQ(plugin.log.level(), 1);
    EXPECT_EQ(plugin.transport.syncTimeout.load(), 4000u);

    const auto file = dir.path() / "orders_list.txt";
    ASSERT_FALSE(std::filesystem::exists(file));
    send(protocol::msg::resetSecurity("PKN"));
    EXPECT_EQ(protections("PKN"), 0);
    EXPECT_EQ(protections("KGHM"), 31);
    EXPECT_TRUE(std::filesystem::exists(file));
    // the save's ACTIONS line reaches the panel
    EXPECT_TRUE(waitUntil([&] { return countOf(panel->lineTexts(), "ACTIONS 0") == 1; }));
}

TEST_F(PanelMessagesLinkTest, TextThatIsNoElementIsAcknowledgedWithoutEffect) {
    ASSERT_TRUE(plugin.securities.add("KGHM"));
    connect();
    for (const char* m : {"<CM_TR_A TRADING=1", "<CM_TR_A TRADING=\"1/>", "<CM_TR_A TRADING=1></CM_X>"}) {
        send(m);
        EXPECT_EQ(plugin.tradingMode.load(), 0);
        EXPECT_EQ(flag("KGHM"), 0);
    }
    // the link goes on: the next message is handled
    send(protocol::msg::tradingMode(1));
    EXPECT_EQ(flag("KGHM"), 1);
}

}  // namespace

TEST_F(PanelMessagesLinkTest, ReconnectLogsOutAndInAgain) {
    ASSERT_TRUE(sim.start()) << sim.lastError();
    plugin.currentDate = 20261214;
    connect();
    ASSERT_EQ(plugin.session.login(), 0);
    ASSERT_TRUE(waitUntil([&] { return countOf(panel->lineTexts(), "KIV 548") == 1; }));
    const std::size_t before = sim.requestCount();

    send(protocol::msg::kiv());
    EXPECT_EQ(userRequestTypes(sim, before), (std::vector<std::string>{"2", "1"}));
    // a new session: the notification reader connected again and the welcome handled again
    EXPECT_TRUE(sim.waitForNotificationConnection(2, kLimit));
    EXPECT_TRUE(waitUntil([&] { return countOf(panel->lineTexts(), "KIV 548") == 2; }));
    EXPECT_TRUE(sim.market().loggedIn());
    // between the two sessions the panel was told the link was down
    const auto lines = panel->lineTexts();
    const auto first = std::find(lines.begin(), lines.end(), "KIV 548");
    EXPECT_NE(std::find(first, lines.end(), "KIV 2"), lines.end());
}

TEST_F(PanelMessagesLinkTest, ReconnectWithoutASessionLogsIn) {
    ASSERT_TRUE(sim.start()) << sim.lastError();
    plugin.currentDate = 20261214;
    connect();
    send(protocol::msg::kiv());
    // the logout before it has no session to end; the login is what counts
    const auto types = userRequestTypes(sim, 0);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), "1");
    EXPECT_TRUE(waitUntil([&] { return countOf(panel->lineTexts(), "KIV 548") == 1; }));
    EXPECT_TRUE(sim.market().loggedIn());
}

TEST_F(PanelMessagesLinkTest, MessageNameInAValueNeverReconnects) {
    ASSERT_TRUE(sim.start()) << sim.lastError();
    plugin.currentDate = 20261214;
    ASSERT_TRUE(plugin.securities.add("KGHM"));
    connect();
    ASSERT_EQ(plugin.session.login(), 0);
    ASSERT_TRUE(waitUntil([&] { return countOf(panel->lineTexts(), "KIV 548") == 1; }));
    const std::size_t before = sim.requestCount();
    send("<CM_TR_S TRADING=\"1\" PAPIER=\"CM_KIV\"/>");
    send("<CM_RES_SEC PAPIER=\"<CM_KIV/>\"/>");  // not even a ticker
    send("<CM_TR_S TRADING=\"1\" PAPIER=\"KGHM\"/><CM_KIV/>");  // only the first element counts
    EXPECT_TRUE(userRequestTypes(sim, before).empty());
    EXPECT_EQ(sim.notificationConnections(), 1u);
    EXPECT_EQ(flag("KGHM"), 1);
    EXPECT_EQ(plugin.statusKIV.load(), 548);
}
