// A cancel chosen in the panel: the panel's CM_CANCEL reaches the trading application as an
// OrdCxlReq of that order, and the cancelled order comes back to the panel and the order file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

using ::testing::HasSubstr;
namespace status = protocol::orderStatus;

TEST(PanelCancel, ReachesTheTradingApplicationAsOrdCxlReq) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    const auto placed = s.app->market().order(id);
    ASSERT_TRUE(placed);
    const std::size_t acknowledged = s.panel.acknowledgements();

    s.panel.send("<CM_CANCEL ID=" + quoted(id) + "/>");

    const auto cancel = s.app->waitForRequest("<OrdCxlReq ", kWaitLimit);
    ASSERT_TRUE(cancel) << "no OrdCxlReq reached the trading application";
    EXPECT_THAT(cancel->text, HasSubstr("OrdID2=" + quoted(placed->ordId2)));
    EXPECT_THAT(cancel->text, HasSubstr(R"(Acct="00-22-000001")"));
    EXPECT_THAT(cancel->text, HasSubstr(R"(<Instrmt Sym="KGHM"/>)"));
    EXPECT_THAT(cancel->text, HasSubstr(R"(<OrdQty Qty="10"/>)"));

    // the panel's message was acknowledged, and the order comes back to it cancelled
    EXPECT_TRUE(waitUntil([&] { return s.panel.acknowledgements() > acknowledged; }));
    ASSERT_TRUE(s.panel.waitForLine(orderLine(id, [](const auto& o) { return o.status == status::cancelled; })));
    EXPECT_TRUE(s.panel.waitForLine("SND 8"));
    EXPECT_TRUE(waitUntil([&] { return s.host.number("kivGetStat(" + quoted(id) + ")") == status::cancelled; }));
    EXPECT_TRUE(waitUntil([] {
        const auto file = orderFile();
        return file.contents.orders.size() == 1 && file.contents.orders[0].status == status::cancelled;
    }));
    EXPECT_EQ(requestsOf(*s.app, "<OrdCxlReq ").size(), 1u);
    EXPECT_EQ(s.host.faults(), 0);
}

TEST(PanelCancel, OfAnOrderNotInTheBookSendsNothing) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");

    s.panel.send(R"(<CM_CANCEL ID="999999"/>)");

    // the panel's log shows why nothing happened; the trading application hears nothing
    ASSERT_TRUE(s.panel.waitForLine([](const std::string& line) {
        return line.starts_with("LOG ") && line.find("Nie można odnaleźć zlecenia ID=999999") != std::string::npos;
    }));
    EXPECT_TRUE(requestsOf(*s.app, "<OrdCxlReq ").empty());
    EXPECT_EQ(s.host.number("kivGetStat(" + quoted(id) + ")"), status::accepted);
}

}  // namespace
}  // namespace zelvo::scenario
