// The chart's ticker as a formula asks for it, beside the tickers the library registers.
#include <gtest/gtest.h>

#include "plugin/testing/fake_site.h"
#include "plugin/testing/module/plugin_fixture.h"

using namespace zelvo;

namespace {

class ChartCallsTest : public ::testing::Test, public test::PluginFixture, public test::SiteAnswers {
protected:
    ChartCallsTest() : PluginFixture("chart") {
        site().reset();
        plugin.host.set(site().interface());
    }
    ~ChartCallsTest() override { site().reset(); }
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
