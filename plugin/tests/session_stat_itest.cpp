// kivSessionStat against tradeapp-sim over loopback: the renewal of the subscriptions when the
// registered tickers change, and the session states it then reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin/requests/afl_functions.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/standin_support.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::waitUntil;

namespace {

class SubscriptionTest : public ::testing::Test, public test::AflFixture {
protected:
    SubscriptionTest() : AflFixture("subscriptions") {}

    tradeapp::TradeAppSimulator sim{test::quietSim(10)};
    Subscriptions& subscriptions = plugin.subscriptions;

    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        plugin.currentDate = 20261214;
        // the synchronous port as a login would have read it
        ASSERT_EQ(plugin.transport.readSyncPort(), PortState::Usable);
    }
    void TearDown() override { plugin.release(); }

    std::vector<std::string> sent(std::size_t from = 0) const {
        return test::syncRequestsWithoutStatusQuestions(sim, from);
    }
    static std::size_t countWith(const std::vector<std::string>& texts, const std::string& part) {
        return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(part) != std::string::npos;
        }));
    }
    // Logged in, and the simulator holds the notification connection: what it announces before
    // it has accepted that connection is lost, and a session state is announced only once.
    void login() {
        ASSERT_EQ(plugin.session.login(), 0);
        ASSERT_TRUE(sim.waitForNotificationConnection(1, test::kWaitLimit));
    }
};

}  // namespace

TEST_F(SubscriptionTest, SessionStatRenewsForANewTickerThenAnswersItsState) {
    ASSERT_NO_FATAL_FAILURE(login());
    const std::size_t before = sim.requestCount();

    EXPECT_EQ(number(afl::kivSessionStat, {"kghm"}), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);
    const auto renewal = sent(before);
    ASSERT_EQ(renewal.size(), 3u);
    EXPECT_NE(renewal[0].find("<TrdgSesStatReq "), std::string::npos);
    EXPECT_NE(renewal[1].find("SubReqTyp=\"2\""), std::string::npos);
    EXPECT_NE(renewal[2].find("<Instrmt Sym=\"KGHM\"/></InstReq>"), std::string::npos);
    EXPECT_EQ(subscriptions.subscribedCount(), 1);

    // the simulator reports the session of the subscribed ticker (COCO: 5)
    ASSERT_TRUE(waitUntil([&] { return number(afl::kivSessionStat, {"KGHM"}) == 5; }));
    sim.market().setSessionPhase("KGHM", "HALT");
    ASSERT_TRUE(waitUntil([&] { return number(afl::kivSessionStat, {"KGHM"}) == 1; }));
    EXPECT_EQ(sent(before).size(), 3u) << "no renewal while the tickers stay the same";

    // a second ticker renews again, naming both in registration order
    EXPECT_EQ(number(afl::kivSessionStat, {"PKOBP"}), 0);
    const auto second = sent(before);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_NE(second[5].find("<Instrmt Sym=\"KGHM\"/><Instrmt Sym=\"PKOBP\"/>"), std::string::npos);
    EXPECT_EQ(subscriptions.subscribedCount(), 2);
}

TEST_F(SubscriptionTest, FailedRenewalIsTriedAgainByTheNextCall) {
    ASSERT_NO_FATAL_FAILURE(login());
    const std::size_t before = sim.requestCount();
    sim.faults().dropNextAnswer("SubReqTyp=\"2\"");
    EXPECT_EQ(number(afl::kivSessionStat, {"KGHM"}), 0);
    EXPECT_EQ(plugin.lastError.get(), err::kFilter);
    EXPECT_EQ(countWith(sent(before), "InstReq"), 0u) << "no subscription after a failed cancel";
    EXPECT_EQ(subscriptions.subscribedCount(), 0);

    EXPECT_EQ(number(afl::kivSessionStat, {"KGHM"}), 0);
    EXPECT_EQ(countWith(sent(before), "InstReq"), 1u);
    EXPECT_EQ(subscriptions.subscribedCount(), 1);
}

TEST_F(SubscriptionTest, SessionStatRefusesABadTicker) {
    EXPECT_EQ(number(afl::kivSessionStat, {"A_TICKER_LONGER_THAN_20"}), err::kBadParameter);
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(plugin.securities.count(), 0);
}
