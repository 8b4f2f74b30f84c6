// Order actions the trading application refuses or names in its own way, and a cancel in test
// mode: refusals are reported as failures, an order named by its second ID alone is placed and
// handled by that ID, and test mode sends nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

using ::testing::Contains;
using ::testing::Not;
namespace status = protocol::orderStatus;

std::string call(const std::string& function, const std::string& args) { return function + "(" + args + ")"; }

TEST(Refusals, ACancelTheApplicationRefusesFails) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 5, 0))");  // fills at once
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(call("kivGetStat", quoted(id))) == status::executed; }));

    EXPECT_EQ(s.host.number(call("kivCancel", quoted(id))), err::kNoOrderId);
    EXPECT_EQ(s.host.number("kivGetError()"), err::kNoOrderId);
    EXPECT_EQ(requestsOf(*s.app, "<OrdCxlReq ").size(), 1u);
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] CANCEL ID=" + id + " - nie anulowano!")));
    EXPECT_THAT(s.panel.lines("SND"), Contains("SND 1024"));
    // the order stays as it was
    EXPECT_EQ(s.host.number(call("kivGetStat", quoted(id))), status::executed);
    const auto file = orderFile();
    ASSERT_EQ(file.contents.orders.size(), 1u);
    EXPECT_EQ(file.contents.orders[0].status, status::executed);
    EXPECT_EQ(s.host.faults(), 0);
}

TEST(Refusals, AnOrderNamedBySecondIdAloneIsPlacedAndHandledByIt) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    s.app->faults().setWithoutOrdId(true);

    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    const auto placed = s.app->market().order(id);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->ordId2, id);
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] BUY  KGHM Ilość=10 ID=" + id)));

    EXPECT_EQ(s.host.number(call("kivGetStat", quoted(id))), status::accepted);
    EXPECT_EQ(s.host.number(call("kivAskStat", quoted(id))), status::accepted);
    EXPECT_EQ(s.host.text(call("kivModify", quoted(id) + ", 1, 20, 151")), id);
    EXPECT_TRUE(waitUntil([&] { return s.app->market().order(id)->terms.quantity == 20; }));  // replaced after its answer
    EXPECT_EQ(s.host.number(call("kivCancel", quoted(id))), 0);
    EXPECT_TRUE(waitUntil([&] { return s.app->market().order(id)->state == tradeapp::OrderState::Cancelled; }));
    EXPECT_TRUE(waitUntil([&] { return s.host.number(call("kivGetStat", quoted(id))) == status::cancelled; }));

    // one order, placed once: nothing was reported as not placed (a failure's SND 1024 goes
    // before the report of its call, and the cancel's report is the last of them)
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 1u);
    ASSERT_TRUE(s.panel.waitForLine(ordReport("] CANCEL ID=" + id)));
    EXPECT_THAT(s.panel.lines("SND"), Not(Contains("SND 1024")));
    const auto file = orderFile();
    ASSERT_EQ(file.contents.orders.size(), 1u);
    EXPECT_EQ(file.contents.orders[0].ordId2, id);
    EXPECT_EQ(file.contents.orders[0].quantity, 20);
    EXPECT_EQ(s.host.faults(), 0);
}

TEST(Refusals, ACancelInTestModeSendsNothing) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");

    s.panel.send("<CM_TR_A TEST=1/>");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(R"(kivMode("KGHM"))") == 3; }));
    EXPECT_EQ(s.host.number(call("kivCancel", quoted(id))), 0);
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] CANCEL " + id + " ID=1")));
    s.panel.send("<CM_CANCEL ID=" + quoted(id) + "/>");
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] CANCEL " + id + " ID=2")));

    EXPECT_TRUE(requestsOf(*s.app, "<OrdCxlReq ").empty());
    EXPECT_EQ(s.app->market().order(id)->state, tradeapp::OrderState::New);
    EXPECT_EQ(s.host.number(call("kivGetStat", quoted(id))), status::accepted);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
