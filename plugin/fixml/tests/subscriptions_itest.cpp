// The subscription requests against tradeapp-sim over loopback: what goes out, in which order,
// and what a missing answer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin/fixml/subscriptions.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/standin_support.h"
#include "plugin/testing/work_folder.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::waitUntil;
using test::kFixmlHead;

namespace {

class SubscriptionTest : public ::testing::Test, public test::PartsFixture<test::SessionParts> {
protected:
    SubscriptionTest() : PartsFixture("subscriptions") {}

    tradeapp::TradeAppSimulator sim{test::quietSim(10)};
    Subscriptions subscriptions{parts, parts.log, parts.orders, parts.transport};

    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        parts.currentDate = 20261214;
        // the synchronous port as a login would have read it
        ASSERT_EQ(parts.transport.readSyncPort(), PortState::Usable);
    }
    void TearDown() override { parts.session.release(); }

    std::vector<std::string> sent(std::size_t from = 0) const {
        return test::syncRequestsWithoutStatusQuestions(sim, from);
    }
    bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }
    // Logged in, and the simulator holds the notification connection: what it announces before
    // it has accepted that connection is lost, and a session state is announced only once.
    void login() {
        ASSERT_EQ(parts.session.login(), 0);
        ASSERT_TRUE(sim.waitForNotificationConnection(1, test::kWaitLimit));
    }
};

}  // namespace

TEST_F(SubscriptionTest, RequestsNameEveryRegisteredTickerInOrder) {
    for (const char* t : {"KGHM", "PKOBP", "FW20Z2620"}) parts.orders.add(t);
    EXPECT_EQ(subscriptions.requestSessions(), 0);
    EXPECT_EQ(subscriptions.marketDataRequest(), 0);
    parts.lastError.set(-99);
    EXPECT_EQ(subscriptions.subscribeAll(), 0);
    EXPECT_EQ(parts.lastError.get(), 0);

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
    parts.lastError.clear();
    EXPECT_EQ(subscriptions.subscribeAll(), err::kFilter);
    EXPECT_TRUE(sent().empty());
}

TEST_F(SubscriptionTest, UnansweredRequestFailsAloneAndTheSessionGoesOn) {
    ASSERT_NO_FATAL_FAILURE(login());
    parts.orders.add("KGHM");

    sim.faults().dropNextAnswer("TrdgSesStatReq");
    EXPECT_EQ(subscriptions.requestSessions(), err::kFilter);
    EXPECT_EQ(parts.lastError.get(), err::kFilter);
    EXPECT_TRUE(logHas("Brak odpowiedzi na żądanie statusu sesji"));

    sim.faults().dropNextAnswer("SubReqTyp=\"2\"");
    EXPECT_EQ(subscriptions.marketDataRequest(), err::kFilter);
    sim.faults().dropNextAnswer("InstReq");
    EXPECT_EQ(subscriptions.subscribeAll(), err::kFilter);
    EXPECT_NE(logText().find("Brak odpowiedzi na dodawanie walorów"), logText().rfind("Brak odpowiedzi na dodawanie walorów"))
        << "logged for each of the two market-data requests";

    // unlike an order request, a subscription never stops the session or sounds the alarm
    EXPECT_TRUE(parts.transport.readerRunning());
    EXPECT_TRUE(parts.transport.guardRunning());
    EXPECT_TRUE(commands("SND").empty());
    EXPECT_EQ(subscriptions.requestSessions(), 0) << "the next request goes through";
}

TEST_F(SubscriptionTest, NoTradingApplicationGivesNoAnswer) {
    sim.stop();
    parts.orders.add("KGHM");
    EXPECT_EQ(subscriptions.requestSessions(), err::kFilter);
    EXPECT_EQ(subscriptions.subscribeAll(), err::kFilter);
    EXPECT_EQ(parts.lastError.get(), err::kFilter);
}

