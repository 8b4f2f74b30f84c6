// Protections at work: orders that break an instrument's protections are refused before anything
// reaches the trading application; the formula reads the code, and the panel gets the refusal
// with the code's text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/base/errors.h"
#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

// Fixture with two instruments, KGHM and PKOBP, but `SetUp` starts the formula on a KGHM chart
// only, so PKOBP starts out unknown to the library.
class Protections : public ::testing::Test {
protected:
    Scenario s{{{"KGHM", 155.0}, {"PKOBP", 45.5}}};

    void SetUp() override { s.start(chartOf("KGHM")); }

    // A buy the protections refuse: empty result, the code as the last error, the refusal line
    // with the code's text at the panel, no new request at the trading application.
    void expectRefusedBuy(const std::string& call, const std::string& ticker, int quantity, int code) {
        // Counted before the call, so the last check sees only requests this one call could have
        // added.
        const std::size_t ordersBefore = requestsOf(*s.app, "<Order ").size();
        EXPECT_EQ(s.host.text(call), "") << call;
        EXPECT_EQ(s.host.number("kivGetError()"), code) << call;
        // For "KGHM" and quantity 10 this gives "] BUY  KGHM Ilość=10 " followed by the code's
        // text; the two spaces after BUY must match the panel's report exactly.
        const std::string line =
            "] BUY  " + ticker + " Ilość=" + std::to_string(quantity) + " " + errorDescription(code);
        EXPECT_TRUE(s.panel.waitForLine(ordReport(line))) << "no refusal line ending in: " << line;
        EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), ordersBefore) << call;
    }

    // An empty ID fails the test, but it is still returned so the remaining steps run and report
    // their own failures.
    std::string placeBuy(const std::string& call) {
        const std::string id = s.host.text(call);
        EXPECT_FALSE(id.empty()) << call << ": kivGetError() = " << s.host.number("kivGetError()");
        return id;
    }
};

TEST_F(Protections, AnInstrumentNeverSeenIsRefusedThenWaitsForItsTradingSwitch) {
    // The second call is refused with a different code, so the first refused buy leaves PKOBP
    // registered.
    expectRefusedBuy(R"(kivBuy("PKOBP", "", 3, 45))", "PKOBP", 3, err::kNoSecurity);
    // registered now, but the panel switched trading on before it was known
    expectRefusedBuy(R"(kivBuy("PKOBP", "", 3, 45))", "PKOBP", 3, err::kTradingOff);
    // The panel's message is handled apart from the formula's calls, so the mode is polled until
    // it reads 2 before buying.
    s.panel.send(R"(<CM_TR_S TRADING="1" PAPIER="PKOBP"/>)");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(R"(kivMode("PKOBP"))") == 2; }));
    placeBuy(R"(kivBuy("PKOBP", "", 3, 45))");
}

TEST_F(Protections, ThePanelSwitchesOneInstrumentOff) {
    // TRADING="-1" switches only KGHM off, and kivMode then reads 0.
    s.panel.send(R"(<CM_TR_S TRADING="-1" PAPIER="KGHM"/>)");
    ASSERT_TRUE(waitUntil([&] { return s.host.number(R"(kivMode("KGHM"))") == 0; }));
    expectRefusedBuy(R"(kivBuy("KGHM", "", 10, 150))", "KGHM", 10, err::kTradingOff);
}

TEST_F(Protections, ReverseOnlyRefusesASecondBuyAndLetsASellThrough) {
    EXPECT_EQ(s.host.number(R"(kivOnlyReverse("KGHM", 1))"), 0);
    // One buy is allowed; a second buy in the same direction is what the reverse-only rule
    // refuses.
    placeBuy(R"(kivBuy("KGHM", "", 10, 150))");
    expectRefusedBuy(R"(kivBuy("KGHM", "", 10, 150))", "KGHM", 10, err::kNotReverse);
    // a sell passes the protection (the trading application judges the rest)
    EXPECT_EQ(s.host.number(R"(kivGetSecurity("KGHM", 4))"), 1);
    // The sell's result is not checked, only that its refusal is not `kNotReverse`; the second
    // `<Order ` request proves it reached the trading application.
    s.host.call(R"(kivSell("KGHM", "", 10, 160))");
    EXPECT_NE(s.host.number("kivGetError()"), err::kNotReverse);
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 2u);
}

TEST_F(Protections, ADeclaredIntervalRefusesAChartOfAnotherInterval) {
    EXPECT_EQ(s.host.number(R"(kivSetInterval("KGHM", 300))"), 0);
    expectRefusedBuy(R"(kivBuy("KGHM", "", 10, 150))", "KGHM", 10, err::kWrongInterval);
    // Once the chart's interval equals the declared 300, the same buy passes.
    host::ChartContext fiveMinutes = chartOf("KGHM");
    fiveMinutes.interval = 300;
    s.host.chart(fiveMinutes);
    placeBuy(R"(kivBuy("KGHM", "", 10, 150))");
}

TEST_F(Protections, AnInstrumentBoundToAChartRefusesAFormulaOnAnotherChart) {
    EXPECT_EQ(s.host.number(R"(kivSetChartID("KGHM", -1))"), 1);
    // The same instrument, from a formula on thread 2 with chart 2, is refused; the first chart
    // can still place it.
    s.host.onThread(2, chartOf("KGHM", 2), [this] {
        expectRefusedBuy(R"(kivBuy("KGHM", "", 10, 150))", "KGHM", 10, err::kWrongChartID);
    });
    placeBuy(R"(kivBuy("KGHM", "", 10, 150))");
}

TEST_F(Protections, ABarOfAnotherDayIsRefused) {
    host::ChartContext stale = chartOf("KGHM");
    stale.date = 20200102;
    stale.time = 100000;
    s.host.chart(stale);
    expectRefusedBuy(R"(kivBuy("KGHM", "", 10, 150))", "KGHM", 10, err::kStaleDate);
}

TEST_F(Protections, ABarOlderThanTheLastOrderIsRefused) {
    host::ChartContext bar = chartOf("KGHM");
    bar.time = 100000;
    s.host.chart(bar);
    placeBuy(R"(kivBuy("KGHM", "", 10, 150))");
    // 95900 is earlier than the 100000 of the last placed order, so `kStaleTime`; going back to
    // 100000, equal to it, passes again.
    bar.time = 95900;
    s.host.chart(bar);
    expectRefusedBuy(R"(kivBuy("KGHM", "", 10, 150))", "KGHM", 10, err::kStaleTime);
    bar.time = 100000;
    s.host.chart(bar);
    placeBuy(R"(kivBuy("KGHM", "", 10, 150))");
}

TEST_F(Protections, AnAccountTheApplicationNeverReportedIsRefused) {
    expectRefusedBuy(R"(kivBuy("KGHM", "99-99-999999", 10, 150))", "KGHM", 10, err::kUnknownAccount);
}

TEST_F(Protections, ClearedByThePanelTheyNoLongerRefuse) {
    EXPECT_EQ(s.host.number(R"(kivSetInterval("KGHM", 300))"), 0);
    expectRefusedBuy(R"(kivBuy("KGHM", "", 10, 150))", "KGHM", 10, err::kWrongInterval);
    // The clear arrives as a panel message, so the test waits for its log line before buying.
    s.panel.send(R"(<CM_RES_SEC PAPIER="KGHM"/>)");
    ASSERT_TRUE(s.panel.waitForLine([](const std::string& line) {
        return line.starts_with("LOG ") && line.find("Usunięto wszystkie zabezpiecznia dla") != std::string::npos;
    }));
    placeBuy(R"(kivBuy("KGHM", "", 10, 150))");
}

}  // namespace
}  // namespace zelvo::scenario
