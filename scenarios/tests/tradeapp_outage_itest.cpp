// The trading application goes away and comes back: the link state follows, orders are refused
// while it is away and nothing is sent behind the formula's back, the next kivInit logs in again,
// and every order is in the book once, neither lost nor doubled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

using ::testing::HasSubstr;
namespace status = protocol::orderStatus;

// The notification connection drops while an order rests; the order fills meanwhile.
TEST(TradeAppOutage, LinkDropsAnOrderFillsMeanwhileAndTheNextStartCatchesUp) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string first = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(first.empty()) << "kivGetError() = " << s.host.number("kivGetError()");

    s.app->faults().closeNotificationConnection();

    // the link is down: the panel hears it, and an order is refused without reaching anyone
    ASSERT_TRUE(s.panel.waitForLine("KIV 2"));
    ASSERT_TRUE(waitUntil([&] { return s.host.number("kivConnection(0)") == kiv::kDisconnected; }));
    EXPECT_EQ(s.host.text(R"(kivBuy("KGHM", "", 5, 150))"), "");
    EXPECT_EQ(s.host.number("kivGetError()"), err::kNotLoggedIn);
    EXPECT_TRUE(s.panel.waitForLine("ERR Plugin nie zalogowany!Q"));
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 1u);

    // while the library is away the resting order fills
    ASSERT_TRUE(s.app->market().setPrice("KGHM", 149.0));
    ASSERT_TRUE(waitUntil([&] { return s.app->market().order(first)->state == tradeapp::OrderState::Filled; }));

    // the formula's next run logs in again (a new reader, a new welcome)
    EXPECT_EQ(s.host.number("kivInit()"), 0);
    ASSERT_TRUE(s.app->waitForNotificationConnection(2, kWaitLimit));
    ASSERT_TRUE(s.host.waitForLinkState(kiv::kLoggedIn));
    s.switchTradingOn("KGHM");

    // the book came back from the order file: the first order once, still as last known
    {
        const auto file = orderFile();
        ASSERT_EQ(file.contents.orders.size(), 1u);
        EXPECT_EQ(file.contents.orders[0].ordId, first);
    }
    EXPECT_EQ(s.host.number("kivGetStat(" + quoted(first) + ")"), status::accepted);
    // asking the trading application brings the fill that happened meanwhile
    EXPECT_EQ(s.host.number("kivAskStat(" + quoted(first) + ")"), status::executed);
    EXPECT_TRUE(s.panel.waitForLine("SND 2"));

    // a new order goes out once and joins the book beside the first
    const std::string second = s.host.text(R"(kivBuy("KGHM", "", 5, 140))");
    ASSERT_FALSE(second.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    EXPECT_NE(second, first);
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 2u);
    const auto file = orderFile();
    ASSERT_EQ(file.contents.orders.size(), 2u);
    EXPECT_EQ(file.contents.orders[0].ordId, first);
    EXPECT_EQ(file.contents.orders[0].status, status::executed);
    EXPECT_EQ(file.contents.orders[1].ordId, second);
    EXPECT_EQ(s.host.faults(), 0);
}

// The application ends (both ports close) and a new one starts on other ports.
TEST(TradeAppOutage, ApplicationEndsAndANewOneIsFoundOnItsNewPorts) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::uint16_t oldPort = s.app->syncPort();

    s.app->stop();
    ASSERT_TRUE(s.panel.waitForLine("KIV 2"));
    ASSERT_TRUE(waitUntil([&] { return s.host.number("kivConnection(0)") == kiv::kDisconnected; }));
    EXPECT_EQ(s.host.text(R"(kivBuy("KGHM", "", 10, 150))"), "");
    EXPECT_EQ(s.host.number("kivGetError()"), err::kNotLoggedIn);
    // a formula that starts while the application is away fails its login and says so
    EXPECT_EQ(s.host.number("kivInit()"), err::kLogin);
    EXPECT_EQ(s.host.number("kivGetError()"), err::kLogin);

    auto again = startTradeApp({{"KGHM", 155.0}});
    ASSERT_NE(again->syncPort(), oldPort);
    EXPECT_EQ(s.host.number("kivInit()"), 0);
    ASSERT_TRUE(s.host.waitForLinkState(kiv::kLoggedIn));
    s.switchTradingOn("KGHM");

    // the order refused while the application was away was never sent to either of them
    EXPECT_TRUE(requestsOf(*s.app, "<Order ").empty());
    EXPECT_TRUE(requestsOf(*again, "<Order ").empty());
    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    EXPECT_EQ(requestsOf(*again, "<Order ").size(), 1u);
    EXPECT_EQ(orderFile().contents.orders.size(), 1u);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
