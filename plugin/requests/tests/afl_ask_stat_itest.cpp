// kivAskStat against the trading application's stand-in: the state it tells now, and the cases
// that never reach it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugin/plugin.h"
#include "plugin/requests/order_placement.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/standin_support.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;

namespace {

// Stored as the module's current date in SetUp.
constexpr int kToday = 20261214;

class AskStat : public ::testing::Test, public test::AflFixture {
protected:
    AskStat() : AflFixture("askstat") {}

    // Each test starts with the simulator running, an empty order book, a session logged in
    // directly and the link state logged in and connected, so checkState lets order actions
    // through; the chart's ticker is set last.
    void SetUp() override {
        ASSERT_TRUE(sim.start());
        plugin.currentDate = kToday;
        plugin.book.reset();
        ASSERT_TRUE(test::logInDirectly(plugin.transport));
        plugin.statusKIV = kiv::kLoggedIn | kiv::kConnected;
        chart("KGHM");
    }

    // A resting limit buy placed through the library; its ordId.
    std::string restingBuy() {
        // The ticker is registered with trading 1 and protection bits 0 before the order is
        // placed.
        plugin.securities.add("KGHM");
        plugin.securities.update("KGHM", [](SecurityInfo& s) {
            s.trading = 1;
            s.security = 0;
        });
        OrderSpec spec;
        spec.ticker = "KGHM";
        spec.account = "00-22-000001";
        spec.quantity = 5;
        spec.price = 100;  // below the price: it rests
        return placeBuy(plugin.parts, spec);
    }
    // Counts the requests that carry an OrdStatReq element; an answered question sends one, and
    // the refused cases send none.
    std::size_t statusQuestions() const {
        std::size_t n = 0;
        for (const auto& r : sim->requests())
            if (r.text.find("<OrdStatReq") != std::string::npos) ++n;
        return n;
    }

    test::SimFixture sim{clock, 0};
};

}  // namespace

TEST_F(AskStat, AnswersTheStateTheTradingApplicationTells) {
    const std::string id = restingBuy();
    ASSERT_FALSE(id.empty()) << logText();
    // the order was cancelled behind the library's back: only asking shows it
    sim->market().archiveWorkingOrders();
    EXPECT_EQ(number(&afl::kivAskStat, {id}), 64.0f);
    EXPECT_EQ(statusQuestions(), 1u);
    EXPECT_EQ(plugin.book.find(id)->status, 64);
    EXPECT_EQ(plugin.lastError.get(), 0);
}

TEST_F(AskStat, CasesThatSendNothing) {
    const std::string id = restingBuy();
    ASSERT_FALSE(id.empty());
    struct Case {
        const char* name;
        std::string id;
        int status;
        int testFlags;
        float result;
        int lastError;
    } cases[] = {
        {"empty ID", "", kiv::kLoggedIn, 0, -14, -14},
        {"12 characters", "123456789012", kiv::kLoggedIn, 0, -14, -14},
        {"unknown order", "999", kiv::kLoggedIn, 0, -14, -14},
        {"test mode", id, kiv::kLoggedIn, kTestFlagTest, 0, 0},
        {"not logged in", id, kiv::kDisconnected, 0, -14, -40},
        {"off-line", id, kiv::kLoggedIn | kiv::kOffline, 0, -14, -41},
    };
    // The cases run in sequence on the same order, with the status and test flags reset for each.
    // In the last two cases the result is -14 while lastError carries the link-state code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.statusKIV = c.status;
        plugin.testFlags = c.testFlags;
        EXPECT_EQ(number(&afl::kivAskStat, {c.id}), c.result);
        EXPECT_EQ(plugin.lastError.get(), c.lastError);
    }
    EXPECT_EQ(statusQuestions(), 0u);
}

TEST_F(AskStat, UnansweredQuestionSoundsTheAlarm) {
    const std::string id = restingBuy();
    ASSERT_FALSE(id.empty());
    // The simulator drops the answer to the next status request. The question then yields -14,
    // queues SND 1024 to the panel and logs the order's ID.
    sim->faults().dropNextAnswer("OrdStatReq");
    EXPECT_EQ(number(&afl::kivAskStat, {id}), -14.0f);
    const auto snd = commands("SND");
    ASSERT_FALSE(snd.empty());
    EXPECT_EQ(snd.back(), "SND 1024");
    EXPECT_NE(logText().find("Nieznany stan zlecenia ID=" + id), std::string::npos);
}
