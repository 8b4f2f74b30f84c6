// The formula-controlled trading mode: the panel hands the trading switch to the formula, whose
// "_ALL" switches every registered instrument and is never an instrument itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(FormulaTrading, AllSwitchesEveryInstrumentAndIsNeverOne) {
    Scenario s({{"KGHM", 155.0}, {"PKN", 60.0}});
    s.start(chartOf("KGHM"));
    ASSERT_EQ(s.host.number(R"(kivAddTicker("PKN"))"), 0);
    s.panel.send("<CM_TR_A TRADING=3/>");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(R"(kivMode("KGHM"))") == 0; }));

    EXPECT_EQ(s.host.number(R"(kivSetTrading("_ALL", 1))"), 0);
    EXPECT_EQ(s.host.number(R"(kivMode("KGHM"))"), 2);
    EXPECT_EQ(s.host.number(R"(kivMode("PKN"))"), 2);
    EXPECT_TRUE(s.panel.waitForLine(startingWith("TRADING _ALL 1")));
    EXPECT_FALSE(s.host.text(R"(kivBuy("PKN", "", 1, 59))").empty()) << "kivGetError() = "
                                                                    << s.host.number("kivGetError()");

    // the subscriptions name the registered instruments only
    EXPECT_EQ(s.host.number(R"(kivSessionStat("KGHM"))"), 0);
    const auto subscriptions = requestsOf(*s.app, "<MktDataReq ");
    ASSERT_FALSE(subscriptions.empty());
    EXPECT_THAT(subscriptions.back(), HasSubstr(R"(<Instrmt Sym="PKN"/>)"));
    for (const auto& request : subscriptions) EXPECT_THAT(request, Not(HasSubstr("_ALL")));

    EXPECT_EQ(s.host.number(R"(kivSetTrading("_all", 0))"), 0);
    EXPECT_EQ(s.host.number(R"(kivMode("KGHM"))"), 0);
    EXPECT_EQ(s.host.number(R"(kivMode("PKN"))"), 0);

    // neither the order file's ticker block, the panel's list nor the log knows an instrument "_ALL"
    const auto file = orderFile();
    ASSERT_EQ(file.contents.tickers.size(), 2u);
    for (const auto& ticker : file.contents.tickers) EXPECT_NE(ticker.ticker, "_ALL");
    EXPECT_THAT(s.panel.lines("NAME"), Not(Contains("NAME _ALL")));
    EXPECT_EQ(readWorkFile("KivAmi.log").find("Dodano walor  _ALL"), std::string::npos);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
