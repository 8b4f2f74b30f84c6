// The host calls that tell a formula about its chart.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "plugin/host/chart_calls.h"
#include "plugin/host/host_site.h"
#include "plugin/testing/fake_site.h"
#include "plugin/testing/log/log_parts.h"
#include "plugin/testing/work_folder.h"

using namespace zelvo;
using test::FakeSite;
using test::numberValue;
using test::textValue;

namespace {

// The fake site is reset before host is pointed at it and again on teardown, so scripted answers
// and recorded calls never carry over from one test to the next.
class ChartCallsTest : public ::testing::Test, public test::PartsFixture<test::LogParts>, public test::SiteAnswers {
protected:
    ChartCallsTest() : PartsFixture("chart") {
        site().reset();
        host.set(site().interface());
    }
    ~ChartCallsTest() override { site().reset(); }

    HostSite host;
    // Holds references only, so the host.set in the constructor body still reaches it.
    ChartCalls chartCalls{host, parts.log};
};

}  // namespace

TEST_F(ChartCallsTest, ChartTickerEmptyForUnusableAnswers) {
    // An empty name gives an empty ticker before any validity check, so nothing is logged for it.
    answerText("");
    EXPECT_EQ(chartCalls.chartTicker(), "");
    // a number where a text was asked: never read as a text pointer
    answerNumber(12345.0f);
    EXPECT_EQ(chartCalls.chartTicker(), "");
    // a name that would break the order file and the command lines
    for (const char* bad : {"ab cd", "a\"b", "a<b", "a&b", "a\tb"}) {
        answerText(bad);
        EXPECT_EQ(chartCalls.chartTicker(), "") << bad;
    }
    // a null text pointer
    answerByName({{"Name", textValue(nullptr)}});
    EXPECT_EQ(chartCalls.chartTicker(), "");
    // no site at all
    HostSite bareHost;
    ChartCalls bare{bareHost, parts.log};
    EXPECT_EQ(bare.chartTicker(), "");
    EXPECT_EQ(bare.chartInterval(), 0);
    EXPECT_EQ(bare.barDate(), 0);
    EXPECT_EQ(bare.currentChartID(), 0);
}

TEST_F(ChartCallsTest, NumbersAreTruncatedTowardZeroAndTextsReadAsNothing) {
    struct Case {
        zelvo::abi::AflValue answer;
        std::int32_t expected;
    } cases[] = {
        {numberValue(60.9f), 60}, {numberValue(-5.7f), -5}, {numberValue(86400.0f), 86400},
        {textValue("60"), 0},     {numberValue(3e10f), 0},
    };
    // 60.9 gives 60 and -5.7 gives -5, so truncation goes toward zero. The text "60" is not
    // parsed. 3e10 is outside 32 bits, so toInt32 refuses it and the result is 0.
    for (const auto& c : cases) {
        answerByName({{"Interval", c.answer}});
        EXPECT_EQ(chartCalls.chartInterval(), c.expected);
    }
    auto all = calls();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "Interval");
    // Interval is asked with the single number 0, recorded as std::to_string(0.0f).
    EXPECT_EQ(all[0].args, (std::vector<std::string>{std::to_string(0.0f)}));
}

TEST_F(ChartCallsTest, BarDateAndTimeFromTheLastValue) {
    // 13 December 2025 as the host numbers dates
    answerByName({{"DateNum", numberValue(1251213.0f)}, {"LastValue", numberValue(1251213.0f)}});
    // 1251213 truncated, plus 19000000, gives 20251213.
    EXPECT_EQ(chartCalls.barDate(), 20251213);
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].name, "DateNum");
    EXPECT_TRUE(c[0].args.empty());
    EXPECT_EQ(c[1].name, "LastValue");
    // The DateNum answer goes back unchanged as the first argument of LastValue, with 1 as the
    // second.
    EXPECT_EQ(c[1].args, (std::vector<std::string>{std::to_string(1251213.0f), std::to_string(1.0f)}));

    answerByName({{"TimeNum", numberValue(7.0f)}, {"LastValue", numberValue(153000.0f)}});
    EXPECT_EQ(chartCalls.barTime(), 153000);
    c = calls();
    // Recorded calls accumulate across answer changes, so the TimeNum and LastValue calls are
    // entries 2 and 3.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[2].name, "TimeNum");
    EXPECT_EQ(c[3].args, (std::vector<std::string>{std::to_string(7.0f), std::to_string(1.0f)}));

    // a text where a number was asked gives no date, not one in the year 1900
    answerByName({{"DateNum", numberValue(1.0f)}, {"LastValue", textValue("x")}});
    // LastValue answering a text leaves numberOf empty, so barDate returns 0 rather than 19000000,
    // and barTime also gives 0.
    EXPECT_EQ(chartCalls.barDate(), 0);
    EXPECT_EQ(chartCalls.barTime(), 0);
}

TEST_F(ChartCallsTest, ChartIdOnlyWhileTheFormulaRunsOnAChart) {
    struct Case {
        zelvo::abi::AflValue status;
        std::int32_t expected;
        bool asksChartID;
    } cases[] = {
        {numberValue(1.0f), 7, true},   {numberValue(3.0f), 7, true},  {numberValue(2.0f), 0, false},
        {numberValue(0.0f), 0, false},  {numberValue(1.9f), 7, true},  {textValue("1"), 0, false},
    };
    // A fresh site for each case keeps calls() to this case's calls only. 1.9 truncates to 1 and
    // asks for the chart ID, while the text "1" truncates to 0 and does not.
    for (const auto& c : cases) {
        site().reset();
        host.set(site().interface());
        answerByName({{"Status", c.status}, {"GetChartID", numberValue(7.0f)}});
        EXPECT_EQ(chartCalls.currentChartID(), c.expected);
        auto all = calls();
        ASSERT_GE(all.size(), 1u);
        EXPECT_EQ(all[0].name, "Status");
        EXPECT_EQ(all[0].args, (std::vector<std::string>{"action"}));
        EXPECT_EQ(all.size(), c.asksChartID ? 2u : 1u);
        if (c.asksChartID) {
            EXPECT_EQ(all[1].name, "GetChartID");
        }
        // The "action" text was copied into host memory for the Status call and must be freed
        // after it.
        EXPECT_TRUE(hostMemoryGivenBack());
    }
}

namespace {
// The chart each test thread runs on, as the host would answer Name() on that thread.
thread_local std::string chartName;
}  // namespace

TEST_F(ChartCallsTest, EachFormulaThreadGetsItsOwnChartTicker) {
    {
        std::lock_guard lock(site().mutex);
        // Every call answers with the calling thread's own chartName, so a ticker passing between
        // threads shows up as a mismatch. The responder is set under the fake's mutex because
        // other threads read it.
        site().responder = [](const FakeSite::Call&) { return textValue(chartName.c_str()); };
    }
    auto run = [&](const char* chart, const char* expected, int& mismatches) {
        chartName = chart;
        // 500 calls per thread give the three threads many chances to interleave.
        for (int i = 0; i < 500; ++i) {
            const std::string ticker = chartCalls.chartTicker();
            if (ticker != expected) ++mismatches;
        }
    };
    int badA = 0, badB = 0, badC = 0;
    std::thread t1(run, "kghm", "KGHM", std::ref(badA));
    std::thread t2(run, "pkn orlen", "", std::ref(badB));  // refused: holds a blank
    std::thread t3(run, "cdprojekt", "CDPROJEKT", std::ref(badC));
    t1.join();
    t2.join();
    t3.join();
    EXPECT_EQ(badA, 0);
    EXPECT_EQ(badB, 0);
    EXPECT_EQ(badC, 0);
}
