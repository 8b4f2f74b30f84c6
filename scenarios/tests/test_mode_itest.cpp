// Test mode, switched by the panel: orders are counted and reported to the panel, nothing reaches
// the trading application and the order book stays as it was; switched off, orders go out again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

// Requests about orders (the session's own status questions do not count).
std::size_t orderRequests(const tradeapp::TradeAppSimulator& app) {
    std::size_t count = 0;
    for (const char* element : {"<Order ", "<OrdCxlReq ", "<OrdCxlRplcReq ", "<OrdStatReq "})
        count += requestsOf(app, element).size();
    return count;
}

TEST(TestMode, OrdersAreOnlyCountedAndReportedUntilThePanelSwitchesItOff) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string placed = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(placed.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    const std::size_t requestsBefore = orderRequests(*s.app);

    s.panel.send("<CM_TR_A TEST=1/>");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(R"(kivMode("KGHM"))") == 3; }));

    EXPECT_EQ(s.host.text(R"(kivBuy("KGHM", "", 10, 150))"), "");
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] BUY  KGHM Ilość=10 ID=1")));
    EXPECT_EQ(s.host.text(R"(kivSell("KGHM", "", 4, 0))"), "");
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] SELL KGHM Ilość=4 ID=2X")));
    // a bar of another day is no refusal in test mode
    host::ChartContext stale = chartOf("KGHM");
    stale.date = 20200102;
    s.host.chart(stale);
    EXPECT_EQ(s.host.text(R"(kivBuy("KGHM", "", 1, 150))"), "");
    EXPECT_NE(s.host.number("kivGetError()"), err::kStaleDate);
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] BUY  KGHM Ilość=1 ID=3")));
    s.host.chart(chartOf("KGHM"));
    EXPECT_EQ(s.host.number("kivAskStat(" + quoted(placed) + ")"), 0);

    // nothing went to the trading application; the book and today's count are untouched
    EXPECT_EQ(orderRequests(*s.app), requestsBefore);
    {
        const auto file = orderFile();
        ASSERT_EQ(file.contents.orders.size(), 1u);
        EXPECT_EQ(file.contents.orders[0].ordId, placed);
        EXPECT_EQ(file.contents.countActions, 1);
    }

    // switched off, the next order goes out
    s.panel.send("<CM_TR_A TEST=0/>");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(R"(kivMode("KGHM"))") == 2; }));
    const std::string next = s.host.text(R"(kivBuy("KGHM", "", 2, 150))");
    ASSERT_FALSE(next.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 2u);
    EXPECT_EQ(orderFile().contents.orders.size(), 2u);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
