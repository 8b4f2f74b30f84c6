// A fill the trading application reports before it answers the order: the library keeps the
// report until the answer puts the order into its book, and the order ends executed in the book,
// the order file and the panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

namespace status = protocol::orderStatus;

// Lets every held answer go when the test ends, whatever it found.
struct ReleaseHeldAnswers {
    tradeapp::TradeAppSimulator& app;
    ~ReleaseHeldAnswers() { app.faults().releaseHeldAnswers(); }
};

TEST(EarlyReport, AFillReportedBeforeTheAnswerLeavesTheOrderExecuted) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    s.app->faults().setReportsBeforeAnswer(true);
    s.app->faults().holdNextAnswer("<Order ");

    // a market buy: the application fills it at once and reports the fill before its answer
    std::string id;
    auto buy = std::async(std::launch::async, [&] {
        s.host.onThread(1, chartOf("KGHM"), [&] { id = s.host.text(R"(kivBuy("KGHM", "", 10, 0))"); });
    });
    const ReleaseHeldAnswers release{*s.app};
    // the library has read the fill while the answer is still held back
    ASSERT_TRUE(waitUntil([] {
        return readWorkFile("KivAmi.log").find("Zlecenie jeszcze nieznane - raport zachowany ASYNC") !=
               std::string::npos;
    }));
    s.app->faults().releaseHeldAnswers();
    buy.get();
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");

    EXPECT_EQ(s.host.number("kivGetStat(" + scenario::quoted(id) + ")"), status::executed);
    const auto file = orderFile();
    ASSERT_EQ(file.contents.orders.size(), 1u);
    EXPECT_EQ(file.contents.orders[0].status, status::executed);
    EXPECT_EQ(file.contents.orders[0].filled, 10);
    EXPECT_TRUE(s.panel.waitForLine(
        orderLine(id, [](const protocol::zelvoOrder& o) { return o.status == status::executed && o.filled == 10; })));
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] BUY  KGHM Ilość=10 ID=" + id)));
    EXPECT_TRUE(s.panel.waitForLine("SND 2"));
    EXPECT_EQ(readWorkFile("KivAmi.log").find("Nieznane zlecenie"), std::string::npos);
    EXPECT_EQ(s.app->market().order(id)->state, tradeapp::OrderState::Filled);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
