// The panel's own requests: a manual order from the order window, answered with ORDM, and the
// refresh of one order, answered with its ORDER line after asking the trading application.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

using ::testing::HasSubstr;
namespace status = protocol::orderStatus;

TEST(PanelRequests, AManualOrderIsPlacedAndAnsweredWithItsId) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));

    s.panel.send(R"(<CM_ORD PAPIER="KGHM" DIR="1" CNT="7" LIM="151.5" AKT="0" WDC="0" ACC=""/>)");

    ASSERT_TRUE(s.panel.waitForLine(startingWith("ORDM ")));
    const std::string answer = s.panel.lines("ORDM").front();
    ASSERT_NE(answer, "ORDM ERROR");
    const std::string id = answer.substr(5);
    const auto orders = requestsOf(*s.app, "<Order ");
    ASSERT_EQ(orders.size(), 1u);
    for (const char* part : {R"(Acct="00-22-000001")", R"(Side="1")", R"(Px="151.5000")", R"(<OrdQty Qty="7"/>)"})
        EXPECT_THAT(orders[0], HasSubstr(part));
    EXPECT_TRUE(s.panel.waitForLine(orderLine(id, [](const auto& o) { return o.status == status::accepted; })));
    EXPECT_EQ(s.host.number("kivGetStat(" + quoted(id) + ")"), status::accepted);
    const auto file = orderFile();
    ASSERT_EQ(file.contents.orders.size(), 1u);
    EXPECT_EQ(file.contents.orders[0].ordId, id);

    // a manual order while the panel's test mode is on is only counted: ORDM ERROR
    s.panel.send("<CM_TR_A TEST=1/>");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(R"(kivMode("KGHM"))") == 3; }));
    s.panel.send(R"(<CM_ORD PAPIER="KGHM" DIR="2" CNT="1" LIM="0" AKT="0" WDC="0" ACC=""/>)");
    EXPECT_TRUE(s.panel.waitForLine("ORDM ERROR"));
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 1u);
}

TEST(PanelRequests, ARefreshAsksTheTradingApplicationAndReportsTheOrder) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    // The order's lines so far, all of them: the application's own report of the new order is
    // handled (its log entry is written with the lines it queued), and a line queued after it
    // has reached the panel. From then on only the refresh adds an ORDER line.
    ASSERT_TRUE(waitUntil([&] {
        std::istringstream log(readWorkFile("KivAmi.log"));
        for (std::string entry; std::getline(log, entry);)
            if (entry.find("<ExecRpt ") != std::string::npos &&
                entry.find("OrdID=" + quoted(id)) != std::string::npos && entry.find(" ASYNC") != std::string::npos)
                return true;
        return false;
    }));
    const std::size_t names = s.panel.lines("NAME").size();
    ASSERT_EQ(s.host.number(R"(kivAddTicker("KGHM"))"), 0);
    ASSERT_TRUE(s.panel.waitForCount("NAME", names + 1));
    const std::size_t reportsBefore = s.panel.orderReports(id).size();

    s.panel.send("<CM_ASK_STATE ID=" + quoted(id) + "/>");

    const auto question = s.app->waitForRequest("<OrdStatReq ", kWaitLimit);
    ASSERT_TRUE(question) << "no OrdStatReq reached the trading application";
    EXPECT_THAT(question->text, HasSubstr("OrdID=" + quoted(id)));
    // the refresh's ORDER line goes before the log line that ends it
    ASSERT_TRUE(s.panel.waitForLine([&](const std::string& line) {
        return line.starts_with("LOG ") && line.find("Stan zlecenia ID=" + id + " Status=1") != std::string::npos;
    }));
    ASSERT_EQ(s.panel.orderReports(id).size(), reportsBefore + 1);
    EXPECT_EQ(s.panel.orderReports(id).back().status, status::accepted);

    // an order the book does not hold: the panel hears "no such order", nothing is asked
    s.panel.send(R"(<CM_ASK_STATE ID="999999"/>)");
    EXPECT_TRUE(s.panel.waitForLine("SND -14"));
    EXPECT_EQ(requestsOf(*s.app, "<OrdStatReq ").size(), 1u);
}

}  // namespace
}  // namespace zelvo::scenario
