// The host calls that tell a formula about its chart.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "plugin/host/chart_calls.h"
#include "plugin/testing/fake_site.h"
#include "plugin/testing/plugin_fixture.h"

using namespace zelvo;
using test::FakeSite;

namespace {

zelvo::abi::AflValue numberValue(float v) {
    zelvo::abi::AflValue a{};
    a.type = zelvo::abi::kAflNumber;
    a.value.number = v;
    return a;
}

zelvo::abi::AflValue textValue(const char* t) {
    zelvo::abi::AflValue a{};
    a.type = zelvo::abi::kAflText;
    a.value.text = t;
    return a;
}

class ChartCallsTest : public ::testing::Test, public test::PluginFixture {
protected:
    ChartCallsTest() : PluginFixture("chart") {
        site().reset();
        plugin.host.set(site().interface());
    }
    ~ChartCallsTest() override { site().reset(); }
    static FakeSite& site() { return FakeSite::instance(); }

    // Answers by function name; a name not listed answers the number 0.
    void answerByName(std::map<std::string, zelvo::abi::AflValue> answers) {
        std::lock_guard lock(site().mutex);
        site().responder = [answers](const FakeSite::Call& call) {
            auto it = answers.find(call.name);
            return it == answers.end() ? numberValue(0) : it->second;
        };
    }
    void answerText(const std::string& text) {
        std::lock_guard lock(site().mutex);
        site().answerType = zelvo::abi::kAflText;
        site().answerText = text;
    }
    void answerNumber(float n) {
        std::lock_guard lock(site().mutex);
        site().answerType = zelvo::abi::kAflNumber;
        site().answerNumber = n;
    }
    std::vector<FakeSite::Call> calls() {
        std::lock_guard lock(site().mutex);
        return site().calls;
    }
    std::vector<std::string> callNames() {
        std::vector<std::string> names;
        for (auto& c : calls()) names.push_back(c.name);
        return names;
    }
    bool hostMemoryGivenBack() {
        std::lock_guard lock(site().mutex);
        return site().live.empty() && site().badFrees == 0;
    }
};

}  // namespace

TEST_F(ChartCallsTest, ChartTickerIsTheUpperCasedFirstTenBytesOfName) {
    answerText("kghm");
    EXPECT_EQ(plugin.chart.chartTicker(), "KGHM");
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Name");
    EXPECT_TRUE(calls()[0].args.empty());

    answerText("abcdefghijkl");
    EXPECT_EQ(plugin.chart.chartTicker(), "ABCDEFGHIJ");
    // asking again after a longer ticker was used gives the same ten bytes and nothing behind them
    EXPECT_EQ(plugin.securities.add("LONGTICKER12345")->name, "LONGTICKER12345");
    EXPECT_EQ(plugin.chart.chartTicker(), "ABCDEFGHIJ");
    // a two-byte letter at the cut is not split
    answerText("abcdefghi\xc5\xbc");
    EXPECT_EQ(plugin.chart.chartTicker(), "ABCDEFGHI");
}

TEST_F(ChartCallsTest, ChartTickerEmptyForUnusableAnswers) {
    answerText("");
    EXPECT_EQ(plugin.chart.chartTicker(), "");
    // a number where a text was asked: never read as a text pointer
    answerNumber(12345.0f);
    EXPECT_EQ(plugin.chart.chartTicker(), "");
    // a name that would break the order file and the command lines
    for (const char* bad : {"ab cd", "a\"b", "a<b", "a&b", "a\tb"}) {
        answerText(bad);
        EXPECT_EQ(plugin.chart.chartTicker(), "") << bad;
    }
    // a null text pointer
    answerByName({{"Name", textValue(nullptr)}});
    EXPECT_EQ(plugin.chart.chartTicker(), "");
    // no site at all
    Plugin bare{PluginConfig{dir.path(), &clock}};
    EXPECT_EQ(bare.chart.chartTicker(), "");
    EXPECT_EQ(bare.chart.chartInterval(), 0);
    EXPECT_EQ(bare.chart.barDate(), 0);
    EXPECT_EQ(bare.chart.currentChartID(), 0);
}

TEST_F(ChartCallsTest, NumbersAreTruncatedTowardZeroAndTextsReadAsNothing) {
    struct Case {
        zelvo::abi::AflValue answer;
        std::int32_t expected;
    } cases[] = {
        {numberValue(60.9f), 60}, {numberValue(-5.7f), -5}, {numberValue(86400.0f), 86400},
        {textValue("60"), 0},     {numberValue(3e10f), 0},
    };
    for (const auto& c : cases) {
        answerByName({{"Interval", c.answer}});
        EXPECT_EQ(plugin.chart.chartInterval(), c.expected);
    }
    auto all = calls();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "Interval");
    EXPECT_EQ(all[0].args, (std::vector<std::string>{std::to_string(0.0f)}));
}

TEST_F(ChartCallsTest, BarDateAndTimeFromTheLastValue) {
    // 13 December 2025 as the host numbers dates
    answerByName({{"DateNum", numberValue(1251213.0f)}, {"LastValue", numberValue(1251213.0f)}});
    EXPECT_EQ(plugin.chart.barDate(), 20251213);
    auto c = calls();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].name, "DateNum");
    EXPECT_TRUE(c[0].args.empty());
    EXPECT_EQ(c[1].name, "LastValue");
    EXPECT_EQ(c[1].args, (std::vector<std::string>{std::to_string(1251213.0f), std::to_string(1.0f)}));

    answerByName({{"TimeNum", numberValue(7.0f)}, {"LastValue", numberValue(153000.0f)}});
    EXPECT_EQ(plugin.chart.barTime(), 153000);
    c = calls();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[2].name, "TimeNum");
    EXPECT_EQ(c[3].args, (std::vector<std::string>{std::to_string(7.0f), std::to_string(1.0f)}));

    // a text where a number was asked gives no date, not one in the year 1900
    answerByName({{"DateNum", numberValue(1.0f)}, {"LastValue", textValue("x")}});
    EXPECT_EQ(plugin.chart.barDate(), 0);
    EXPECT_EQ(plugin.chart.barTime(), 0);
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
    for (const auto& c : cases) {
        site().reset();
        plugin.host.set(site().interface());
        answerByName({{"Status", c.status}, {"GetChartID", numberValue(7.0f)}});
        EXPECT_EQ(plugin.chart.currentChartID(), c.expected);
        auto all = calls();
        ASSERT_GE(all.size(), 1u);
        EXPECT_EQ(all[0].name, "Status");
        EXPECT_EQ(all[0].args, (std::vector<std::string>{"action"}));
        EXPECT_EQ(all.size(), c.asksChartID ? 2u : 1u);
        if (c.asksChartID) {
            EXPECT_EQ(all[1].name, "GetChartID");
        }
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
        site().responder = [](const FakeSite::Call&) { return textValue(chartName.c_str()); };
    }
    auto run = [&](const char* chart, const char* expected, int& mismatches) {
        chartName = chart;
        for (int i = 0; i < 500; ++i) {
            const std::string ticker = plugin.chart.chartTicker();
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
