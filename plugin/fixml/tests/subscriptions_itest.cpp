// The subscription requests against tradeapp-sim over loopback: what goes out, in which order,
// what a missing answer does, and kivSessionStat's renewal and the session states it then reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/testing/afl_fixture.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/standin_support.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::waitUntil;
using test::kFixmlHead;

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

    // What went out on the synchronous port from request `from` on. The guard's status question
    // is left out: it comes every 10 s of real time, so a slow run would count it too.
    std::vector<std::string> sent(std::size_t from = 0) const {
        std::vector<std::string> texts;
        for (const auto& r : sim.requests())
            if (r.port == tradeapp::SimPort::Sync && r.index >= from && !isStatusQuestion(r.text))
                texts.push_back(r.text);
        return texts;
    }
    static bool isStatusQuestion(const std::string& text) {
        return text.find("<UserReq ") != std::string::npos && text.find("UserReqTyp=\"4\"") != std::string::npos;
    }
    static std::size_t countWith(const std::vector<std::string>& texts, const std::string& part) {
        return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(part) != std::string::npos;
        }));
    }
    bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }
    // Logged in, and the simulator holds the notification connection: what it announces before
    // it has accepted that connection is lost, and a session state is announced only once.
    void login() {
        ASSERT_EQ(plugin.session.login(), 0);
        ASSERT_TRUE(sim.waitForNotificationConnection(1, test::kWaitLimit));
    }
};

}  // namespace

TEST_F(SubscriptionTest, RequestsNameEveryRegisteredTickerInOrder) {
    for (const char* t : {"KGHM", "PKOBP", "FW20Z2620"}) ASSERT_TRUE(plugin.securities.add(t));
    EXPECT_EQ(subscriptions.requestSessions(), 0);
    EXPECT_EQ(subscriptions.marketDataRequest(), 0);
    plugin.lastError.set(-99);
    EXPECT_EQ(subscriptions.subscribeAll(), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);

    const std::string sessions = kFixmlHead + R"(<TrdgSesStatReq ReqID="0" SubReqTyp="1"/></FIXML>)";
    const std::string cancel = kFixmlHead + R"(<MktDataReq ReqID="1" SubReqTyp="2"></MktDataReq></FIXML>)";
    const std::string subscribe = kFixmlHead +
                                  R"(<MktDataReq ReqID="2" SubReqTyp="1" MktDepth="1"><InstReq>)"
                                  R"(<Instrmt Sym="KGHM"/><Instrmt Sym="PKOBP"/><Instrmt Sym="FW20Z2620"/>)"
                                  R"(</InstReq></MktDataReq></FIXML>)";
    EXPECT_EQ(sent(), (std::vector<std::string>{sessions, cancel, subscribe}));
    // the market-data requests are logged, the session request is not
    EXPECT_TRUE(logHas(cancel));
    EXPECT_TRUE(logHas(subscribe));
    EXPECT_FALSE(logHas("TrdgSesStatReq"));
}

TEST_F(SubscriptionTest, SubscribeWithoutTickersSendsNothing) {
    plugin.lastError.clear();
    EXPECT_EQ(subscriptions.subscribeAll(), err::kFilter);
    EXPECT_TRUE(sent().empty());
}

TEST_F(SubscriptionTest, UnansweredRequestFailsAloneAndTheSessionGoesOn) {
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_TRUE(plugin.securities.add("KGHM"));

    sim.faults().dropNextAnswer("TrdgSesStatReq");
    EXPECT_EQ(subscriptions.requestSessions(), err::kFilter);
    EXPECT_EQ(plugin.lastError.get(), err::kFilter);
    EXPECT_TRUE(logHas("Brak odpowiedzi na żądanie statusu sesji"));

    sim.faults().dropNextAnswer("SubReqTyp=\"2\"");
    EXPECT_EQ(subscriptions.marketDataRequest(), err::kFilter);
    sim.faults().dropNextAnswer("InstReq");
    EXPECT_EQ(subscriptions.subscribeAll(), err::kFilter);
    EXPECT_NE(logText().find("Brak odpowiedzi na dodawanie walorów"), logText().rfind("Brak odpowiedzi na dodawanie walorów"))
        << "logged for each of the two market-data requests";

    // unlike an order request, a subscription never stops the session or sounds the alarm
    EXPECT_TRUE(plugin.transport.readerRunning());
    EXPECT_TRUE(plugin.transport.guardRunning());
    EXPECT_TRUE(commands("SND").empty());
    EXPECT_EQ(subscriptions.requestSessions(), 0) << "the next request goes through";
}

TEST_F(SubscriptionTest, NoTradingApplicationGivesNoAnswer) {
    sim.stop();
    ASSERT_TRUE(plugin.securities.add("KGHM"));
    EXPECT_EQ(subscriptions.requestSessions(), err::kFilter);
    EXPECT_EQ(subscriptions.subscribeAll(), err::kFilter);
    EXPECT_EQ(plugin.lastError.get(), err::kFilter);
}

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
