// The FIXML session against tradeapp-sim over loopback, with the library's clock in the test's
// hand: login and its link state, the guard's status question, stops of the session's threads
// and the simulator gone, and the login's settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "plugin/fixml/fixml_login.h"
#include "plugin/testing/fixml/session_fixture.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/standin_support.h"
#include "protocol/tradeapp_registry.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::countOf;
using test::waitUntil;
using test::kFixmlHead;
using namespace std::chrono_literals;

namespace {

using SessionTest = test::SessionFixture<test::SessionParts>;

// A refused login sets lastError to kLogin and leaves the state disconnected. It starts neither
// thread and opens no notification connection. Once the refusal is switched off, the next login
// succeeds, so the failure leaves nothing behind that blocks a retry.
TEST_F(SessionTest, RefusedLoginIsAFailedLogin) {
    sim.faults().setLoginRefused(true);
    EXPECT_EQ(session.login(), err::kLogin);
    EXPECT_EQ(parts.lastError.get(), err::kLogin);
    EXPECT_EQ(parts.statusKIV, kiv::kDisconnected);
    EXPECT_FALSE(transport.readerRunning());
    EXPECT_FALSE(transport.guardRunning());
    EXPECT_EQ(sim.notificationConnections(), 0u);

    sim.faults().setLoginRefused(false);
    EXPECT_EQ(session.login(), 0) << "the next login goes through";
}

// Only the login request (UserReqTyp 1) goes unanswered. The session logs the missing answer, ends
// with "KIV 2" and leaves no reader running.
TEST_F(SessionTest, UnansweredLogin) {
    sim.faults().dropNextAnswer("UserReqTyp=\"1\"");
    EXPECT_EQ(session.login(), err::kLogin);
    EXPECT_NE(log().find("Brak odpowiedzi na login"), std::string::npos);
    EXPECT_EQ(lines("KIV").back(), "KIV 2");
    EXPECT_FALSE(transport.readerRunning());
}

// With the async switch set to "0" the reader cannot connect, so login fails with kAsyncComm even
// though the synchronous login itself is available. No thread is left running.
TEST_F(SessionTest, LoginFailsWhenTheReaderCannotConnect) {
    platform::Registry().setString(protocol::kTradeAppSettingsKey, protocol::kTradeAppAsyncSwitchValue, "0");
    EXPECT_EQ(session.login(), err::kAsyncComm);
    EXPECT_EQ(parts.lastError.get(), err::kAsyncComm);
    EXPECT_NE(log().find("ASYNC CONNECTION FAILED 1"), std::string::npos);
    EXPECT_FALSE(transport.readerRunning());
    EXPECT_FALSE(transport.guardRunning());
    EXPECT_EQ(parts.statusKIV, kiv::kDisconnected);
}

// 548 is 0x224, online with the good-link bit, the same value the dispatch test's table reaches. A
// connected answer to the status question leaves it unchanged and sends no SND line.
TEST_F(SessionTest, NoHeartbeatForAPassBringsAStatusQuestion) {
    loginAndSettle();
    passGuard();
    EXPECT_EQ(statusQuestions(), 1u);
    EXPECT_EQ(parts.statusKIV, 548) << "the answer says connected: nothing changes";
    EXPECT_TRUE(lines("SND").empty());

    // a heartbeat within the pass: no question
    sim.market().pushNotification(kFixmlHead + "<Heartbeat/></FIXML>");
    // Waiting until the reader has cleared heartbeatFlag makes sure the heartbeat counts for the
    // pass that follows.
    ASSERT_TRUE(waitUntil([&] { return !transport.heartbeatFlag.load(); }));
    passGuard();
    EXPECT_EQ(statusQuestions(), 1u);
    // and none the pass after a heartbeat-less one is due again
    passGuard();
    EXPECT_EQ(statusQuestions(), 2u);

    // the UserReqIDs count up from the login's 0
    auto requests = sim.requests();
    EXPECT_NE(requests.back().text.find("UserReqID=\"2\""), std::string::npos) << requests.back().text;
}

// Logging out through a direct exchange changes the simulator's state without the session knowing.
// The guard's next question is then answered with 2, which turns the state to disconnected.
TEST_F(SessionTest, StatusAnswerThatSaysTheLinkIsLost) {
    loginAndSettle();
    // a logout behind the library's back: the application answers the status question with 2
    transport.syncExchange(kFixmlHead + "<UserReq UserReqID=\"99\" UserReqTyp=\"2\" Username=\"QXV\" Password=\"WVZ\"/></FIXML>");
    passGuard();
    EXPECT_EQ(parts.statusKIV, kiv::kDisconnected);
}

// A pass with no answer sends "SND 11", stops both threads and sets the state to disconnected, but
// keeps initialised. Exit code 0 shows the reader ended by being stopped, not by failing. A logout
// followed by a login afterwards starts both threads again.
TEST_F(SessionTest, UnansweredStatusQuestionStopsTheThreadsButKeepsInitialised) {
    loginAndSettle();
    parts.initialised = true;
    sim.faults().setAnswerStatusQuestions(false);
    // The clock is manual, so the guard's pass happens only when the test moves the clock forward
    // by one full pass.
    clock.advanceMs(FixmlSession::kGuardPassMs);
    ASSERT_TRUE(waitForLine("SND 11"));
    ASSERT_TRUE(waitUntil([&] { return !transport.readerRunning() && !transport.guardRunning(); }));
    EXPECT_TRUE(parts.initialised);
    EXPECT_EQ(parts.statusKIV, kiv::kDisconnected);
    EXPECT_NE(log().find("Brak odpowiedzi na zapytanie o status KIV"), std::string::npos);
    // the reader was stopped, it did not fail
    EXPECT_EQ(transport.readerExitCode(), 0);
    EXPECT_EQ(log().find("ASYNC RECEIVING FAILED"), std::string::npos);

    // a new login (reconnect) starts both threads again
    sim.faults().setAnswerStatusQuestions(true);
    EXPECT_EQ(session.logout(), 0);
    EXPECT_EQ(session.login(), 0);
    EXPECT_TRUE(transport.readerRunning());
    EXPECT_TRUE(transport.guardRunning());
}

// The status question's answer is held back for 20 s, so the guard is still inside its exchange
// when the stop arrives. The stop must end that exchange without an SND line, without a KIV line
// and without clearing initialised.
TEST_F(SessionTest, StopWhileTheGuardWaitsForAnAnswerIsPromptAndNoFailure) {
    loginAndSettle();
    parts.initialised = true;
    sim.faults().delayNextAnswer(20s, "UserReqTyp=\"4\"");
    const auto before = sim.requestCount();
    clock.advanceMs(FixmlSession::kGuardPassMs);
    ASSERT_TRUE(sim.waitForRequest("UserReqTyp=\"4\"", 2s, before)) << "the guard's question is out";
    const auto kivBefore = lines("KIV").size();
    transport.stopThreads();  // wakes the guard inside its exchange and joins it
    EXPECT_FALSE(transport.guardRunning());
    EXPECT_FALSE(transport.readerRunning());
    EXPECT_TRUE(lines("SND").empty());
    EXPECT_EQ(lines("KIV").size(), kivBefore) << "a question cut short by a stop says nothing of the link";
    EXPECT_TRUE(parts.initialised);
    EXPECT_EQ(log().find("UserReqID=\"1\" Username"), std::string::npos) << "the guard never had its answer";
    // the simulator still sits on that question: the closing logout must not wait for it
    transport.syncTimeout = 100;
}

// Unlike a stop, losing the notification connection is a failure. The reader exits with 1, the
// guard stops too, and initialised is cleared so that the next initialisation logs in again.
TEST_F(SessionTest, SimulatorGoneStopsTheSession) {
    loginAndSettle();
    parts.initialised = true;
    sim.faults().closeNotificationConnection();
    ASSERT_TRUE(waitUntil([&] { return !transport.readerRunning() && !transport.guardRunning(); }));
    EXPECT_FALSE(parts.initialised) << "the next kivInit logs in again";
    EXPECT_EQ(parts.statusKIV, kiv::kDisconnected);
    EXPECT_EQ(transport.readerExitCode(), 1);
}

// Without a running simulator of the fixture: the settings themselves.
TEST(SessionSettings, LoginNameAndPasswordAreSettings) {
    // The simulator here expects a user and a password of its own. The password holds a quote, an
    // ampersand and a less-than sign, so the login request must carry it intact inside an XML
    // attribute. After both logins the log must contain neither this password nor WVZ, the
    // password the other tests' requests carry.
    test::TempDir dir{"fixml-login"};
    platform::ManualClock clock;
    tradeapp::SimConfig config = test::quietSim();
    config.user = "ANNA";
    config.password = "s\"kret&<";
    tradeapp::TradeAppSimulator sim{config};
    ASSERT_TRUE(sim.start());
    test::SessionParts parts{dir.path(), &clock};
    platform::Registry reg;
    // Only the user name is set at first, so the login still uses the built-in password and is
    // refused.
    reg.setString(kLibrarySettingsKey, kFixmlUserValue, "ANNA");

    EXPECT_EQ(parts.session.login(), err::kLogin) << "the built-in password is not this one";
    reg.setString(kLibrarySettingsKey, kFixmlPasswordValue, "s\"kret&<");
    EXPECT_EQ(parts.session.login(), 0);
    EXPECT_EQ(parts.session.logout(), 0);
    const std::string text = test::readWholeFile(dir.path() / "KivAmi.log");
    EXPECT_EQ(text.find("kret"), std::string::npos);
    EXPECT_EQ(text.find("WVZ"), std::string::npos);
}

TEST(SessionSettings, UnusablePortSettingsGiveMinusSeven) {
    test::TempDir dir{"fixml-ports"};
    platform::ManualClock clock;
    test::SessionParts parts{dir.path(), &clock};
    EXPECT_EQ(parts.session.login(), err::kPorts);
    EXPECT_EQ(parts.lastError.get(), err::kPorts);
    EXPECT_EQ(platform::IniFile("kiv.log").readString("AMI", "reg0", ""), "????");

    platform::Registry().setString(protocol::kTradeAppSettingsKey, protocol::kTradeAppSyncSwitchValue, "0");
    EXPECT_EQ(parts.session.login(), err::kPorts);
    EXPECT_EQ(countOf(test::readWholeFile(dir.path() / "KivAmi.log"), "Błąd odczytu danych portów"), 2u);
}

}  // namespace
