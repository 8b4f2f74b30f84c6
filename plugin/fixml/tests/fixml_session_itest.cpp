// The FIXML session against tradeapp-sim over loopback, with the plugin's clock in the test's
// hand: login and its link state, logout, the guard's status question and change of day, and the
// notifications the simulator pushes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "plugin/fixml/fixml_login.h"
#include "plugin/plugin.h"
#include "plugin/requests/state_check.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/sample_order.h"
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

class SessionTest : public ::testing::Test {
protected:
    test::TempDir dir{"fixml-session"};
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    tradeapp::TradeAppSimulator sim{test::quietSim()};
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    FixmlSession& session = plugin.session;
    FixmlTransport& transport = plugin.transport;

    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        plugin.currentDate = 20261214;
    }

    std::string log() const { return test::readWholeFile(dir.path() / "KivAmi.log"); }
    std::vector<std::string> lines(const std::string& prefix) const {
        return test::withPrefix(plugin.panel.pendingCommands(), prefix);
    }
    bool waitForLine(const std::string& line) {
        return waitUntil([&] {
            auto all = plugin.panel.pendingCommands();
            return std::find(all.begin(), all.end(), line) != all.end();
        });
    }
    // Logs in and waits until the simulator's welcome (statement, session report, link report)
    // has been handled.
    void loginAndSettle() {
        ASSERT_EQ(session.login(), 0);
        ASSERT_TRUE(waitForLine("KIV 548")) << ::testing::PrintToString(lines("KIV"));
    }
    // One pass of the guard: the clock moves a whole pass and the test waits for its end.
    void passGuard() {
        const auto before = session.guardPasses();
        clock.advanceMs(FixmlSession::kGuardPassMs);
        ASSERT_TRUE(waitUntil([&] { return session.guardPasses() > before; }));
    }
    std::size_t statusQuestions() const {
        std::size_t n = 0;
        for (const auto& r : sim.requests()) n += r.text.find("UserReqTyp=\"4\"") != std::string::npos;
        return n;
    }
};

TEST_F(SessionTest, LoginThenStatementGivesTheKivLinesInOrder) {
    ASSERT_EQ(session.login(), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_TRUE(sim.waitForNotificationConnection(1, 1s));
    EXPECT_TRUE(transport.readerRunning());
    EXPECT_TRUE(transport.guardRunning());
    ASSERT_TRUE(waitForLine("KIV 548"));
    // connected, logged in by the statement, on-line by the session report, good link
    EXPECT_EQ(lines("KIV"), (std::vector<std::string>{"KIV 3", "KIV 4", "KIV 516", "KIV 548"}));
    auto all = plugin.panel.pendingCommands();
    auto kiv4 = std::find(all.begin(), all.end(), "KIV 4");
    auto acc = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("ACC ", 0) == 0; });
    EXPECT_LT(kiv4, acc) << "the account lines follow the logged-in state";
    EXPECT_EQ(lines("ACC ").size(), 2u);
    EXPECT_TRUE(plugin.accounts.findAccount("00-22-000001"));
    EXPECT_EQ(checkState(plugin.parts), 0);

    // the password went to the simulator, and nowhere into the log or the panel's lines
    auto login = sim.waitForRequest("UserReqTyp=\"1\"", 1s);
    ASSERT_TRUE(login);
    EXPECT_NE(login->text.find("UserReqID=\"0\""), std::string::npos);
    EXPECT_NE(login->text.find("Username=\"QXV\" Password=\"WVZ\""), std::string::npos);
    const std::string text = log();
    EXPECT_NE(text.find("Password=\"****\""), std::string::npos);
    EXPECT_EQ(text.find("WVZ"), std::string::npos);
    for (const auto& l : plugin.panel.pendingCommands()) EXPECT_EQ(l.find("WVZ"), std::string::npos);
}

TEST_F(SessionTest, RefusedLoginIsAFailedLogin) {
    sim.faults().setLoginRefused(true);
    EXPECT_EQ(session.login(), err::kLogin);
    EXPECT_EQ(plugin.lastError.get(), err::kLogin);
    EXPECT_EQ(plugin.statusKIV, kiv::kDisconnected);
    EXPECT_FALSE(transport.readerRunning());
    EXPECT_FALSE(transport.guardRunning());
    EXPECT_EQ(sim.notificationConnections(), 0u);

    sim.faults().setLoginRefused(false);
    EXPECT_EQ(session.login(), 0) << "the next login goes through";
}

TEST_F(SessionTest, UnansweredLogin) {
    sim.faults().dropNextAnswer("UserReqTyp=\"1\"");
    EXPECT_EQ(session.login(), err::kLogin);
    EXPECT_NE(log().find("Brak odpowiedzi na login"), std::string::npos);
    EXPECT_EQ(lines("KIV").back(), "KIV 2");
    EXPECT_FALSE(transport.readerRunning());
}

TEST_F(SessionTest, LoginFailsWhenTheReaderCannotConnect) {
    platform::Registry().setString(protocol::kTradeAppSettingsKey, protocol::kTradeAppAsyncSwitchValue, "0");
    EXPECT_EQ(session.login(), err::kAsyncComm);
    EXPECT_EQ(plugin.lastError.get(), err::kAsyncComm);
    EXPECT_NE(log().find("ASYNC CONNECTION FAILED 1"), std::string::npos);
    EXPECT_FALSE(transport.readerRunning());
    EXPECT_FALSE(transport.guardRunning());
    EXPECT_EQ(plugin.statusKIV, kiv::kDisconnected);
}

TEST_F(SessionTest, LogoutEndsTheSessionAndTheLink) {
    struct Case {
        const char* name;
        void (*fault)(tradeapp::TradeAppSimulator&);
        int result;
    } cases[] = {
        {"answered", [](tradeapp::TradeAppSimulator&) {}, 0},
        // an answer without UserStat 2 still leaves the link down
        {"answer without UserStat", [](tradeapp::TradeAppSimulator& s) { s.faults().garbleNextAnswer("UserReqTyp=\"2\""); }, 0},
        {"no answer", [](tradeapp::TradeAppSimulator& s) { s.faults().dropNextAnswer("UserReqTyp=\"2\""); }, err::kLogout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loginAndSettle();
        plugin.initialised = true;
        c.fault(sim);
        EXPECT_EQ(session.logout(), c.result);
        EXPECT_EQ(plugin.statusKIV, kiv::kDisconnected);
        EXPECT_EQ(lines("KIV").back(), "KIV 2");
        EXPECT_FALSE(plugin.initialised);
        EXPECT_FALSE(transport.readerRunning());
        EXPECT_FALSE(transport.guardRunning());
        EXPECT_EQ(checkState(plugin.parts), 1);
    }
    EXPECT_NE(log().find("Brak odpowiedzi na logout"), std::string::npos);
}

TEST_F(SessionTest, NoHeartbeatForAPassBringsAStatusQuestion) {
    loginAndSettle();
    passGuard();
    EXPECT_EQ(statusQuestions(), 1u);
    EXPECT_EQ(plugin.statusKIV, 548) << "the answer says connected: nothing changes";
    EXPECT_TRUE(lines("SND").empty());

    // a heartbeat within the pass: no question
    sim.market().pushNotification(kFixmlHead + "<Heartbeat/></FIXML>");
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

TEST_F(SessionTest, StatusAnswerThatSaysTheLinkIsLost) {
    loginAndSettle();
    // a logout behind the library's back: the application answers the status question with 2
    transport.syncExchange(kFixmlHead + "<UserReq UserReqID=\"99\" UserReqTyp=\"2\" Username=\"QXV\" Password=\"WVZ\"/></FIXML>");
    passGuard();
    EXPECT_EQ(plugin.statusKIV, kiv::kDisconnected);
}

TEST_F(SessionTest, UnansweredStatusQuestionStopsTheThreadsButKeepsInitialised) {
    loginAndSettle();
    plugin.initialised = true;
    sim.faults().setAnswerStatusQuestions(false);
    clock.advanceMs(FixmlSession::kGuardPassMs);
    ASSERT_TRUE(waitForLine("SND 11"));
    ASSERT_TRUE(waitUntil([&] { return !transport.readerRunning() && !transport.guardRunning(); }));
    EXPECT_TRUE(plugin.initialised);
    EXPECT_EQ(plugin.statusKIV, kiv::kDisconnected);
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

TEST_F(SessionTest, StopWhileTheGuardWaitsForAnAnswerIsPromptAndNoFailure) {
    loginAndSettle();
    plugin.initialised = true;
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
    EXPECT_TRUE(plugin.initialised);
    EXPECT_EQ(log().find("UserReqID=\"1\" Username"), std::string::npos) << "the guard never had its answer";
    // the simulator still sits on that question: the closing logout must not wait for it
    transport.syncTimeout = 100;
}

TEST_F(SessionTest, ChangeOfDayHappensOnce) {
    plugin.book.reset();
    plugin.book.add(test::bareOrder().ordId("123").ticker("KGHM").tradeDate(20261214));
    plugin.securities.add("KGHM");
    plugin.securities.update("KGHM", [](SecurityInfo& s) { s.time = 93000; });
    loginAndSettle();
    passGuard();
    EXPECT_TRUE(lines("CLR").empty());
    EXPECT_EQ(plugin.book.count(), 1u);
    EXPECT_EQ(plugin.securities.find("KGHM")->time, 93000);

    clock.setLocal({2026, 12, 15, 0, 0, 5});
    passGuard();
    EXPECT_EQ(lines("CLR"), std::vector<std::string>{"CLR Wyczyszczono stan zleceń - zmiana dat!Q"});
    EXPECT_EQ(plugin.currentDate, 20261215);
    EXPECT_EQ(plugin.securities.find("KGHM")->time, 0) << "the ticker stays, its order time goes";
    EXPECT_EQ(plugin.book.count(), 0u);
    const std::string file = test::readWholeFile(dir.path() / "orders_list.txt");
    EXPECT_EQ(file.substr(0, file.find("\r\n")), "0 20261215 0") << "saved empty, with today's date";
    EXPECT_NE(file.find("KGHM 0 "), std::string::npos);
    EXPECT_EQ(countOf(log(), "Wyczyszczono zabezpieczenia czasowe"), 1u);
    EXPECT_NE(log().find("KGHM 93000"), std::string::npos);

    passGuard();
    EXPECT_EQ(lines("CLR").size(), 1u);
}

TEST_F(SessionTest, TradingSessionStatesFromTheSimulator) {
    loginAndSettle();
    // subscribe, as the session request does
    ASSERT_TRUE(transport.syncExchange(kFixmlHead + "<TrdgSesStatReq ReqID=\"0\" SubReqTyp=\"1\"/></FIXML>"));
    sim.market().setSessionPhase("PKNORLEN", "HALT");
    ASSERT_TRUE(waitUntil([&] { return plugin.securities.find("PKNORLEN").has_value(); }));
    EXPECT_EQ(plugin.securities.find("PKNORLEN")->sessionState, -1);
    sim.market().setSessionPhase("PKNORLEN", "CLSD");
    ASSERT_TRUE(waitUntil([&] { return plugin.securities.find("PKNORLEN")->sessionState == 9; }));
}

TEST_F(SessionTest, LinkReportsFromTheSimulator) {
    loginAndSettle();
    sim.market().setLinkDelay(501);
    ASSERT_TRUE(waitUntil([&] { return plugin.statusKIV == (0x204 | kiv::kSlowLink); }));
    sim.market().setLinkDelay(500);
    ASSERT_TRUE(waitUntil([&] { return plugin.statusKIV == (0x204 | kiv::kGoodLink); }));
    sim.market().setMarketState(5);
    ASSERT_TRUE(waitUntil([&] { return plugin.statusKIV == (0x404 | kiv::kGoodLink); }));
    EXPECT_EQ(checkState(plugin.parts), 0) << "order entry closed does not stop order actions here";
}

TEST_F(SessionTest, SimulatorGoneStopsTheSession) {
    loginAndSettle();
    plugin.initialised = true;
    sim.faults().closeNotificationConnection();
    ASSERT_TRUE(waitUntil([&] { return !transport.readerRunning() && !transport.guardRunning(); }));
    EXPECT_FALSE(plugin.initialised) << "the next kivInit logs in again";
    EXPECT_EQ(plugin.statusKIV, kiv::kDisconnected);
    EXPECT_EQ(transport.readerExitCode(), 1);
}

// Without a running simulator of the fixture: the settings themselves.
TEST(SessionSettings, LoginNameAndPasswordAreSettings) {
    test::TempDir dir{"fixml-login"};
    platform::ManualClock clock;
    tradeapp::SimConfig config = test::quietSim();
    config.user = "ANNA";
    config.password = "s\"kret&<";
    tradeapp::TradeAppSimulator sim{config};
    ASSERT_TRUE(sim.start());
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    platform::Registry reg;
    reg.setString(kLibrarySettingsKey, kFixmlUserValue, "ANNA");

    EXPECT_EQ(plugin.session.login(), err::kLogin) << "the built-in password is not this one";
    reg.setString(kLibrarySettingsKey, kFixmlPasswordValue, "s\"kret&<");
    EXPECT_EQ(plugin.session.login(), 0);
    EXPECT_EQ(plugin.session.logout(), 0);
    const std::string text = test::readWholeFile(dir.path() / "KivAmi.log");
    EXPECT_EQ(text.find("kret"), std::string::npos);
    EXPECT_EQ(text.find("WVZ"), std::string::npos);
}

TEST(SessionSettings, UnusablePortSettingsGiveMinusSeven) {
    test::TempDir dir{"fixml-ports"};
    platform::ManualClock clock;
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    EXPECT_EQ(plugin.session.login(), err::kPorts);
    EXPECT_EQ(plugin.lastError.get(), err::kPorts);
    EXPECT_EQ(platform::IniFile("kiv.log").readString("AMI", "reg0", ""), "????");

    platform::Registry().setString(protocol::kTradeAppSettingsKey, protocol::kTradeAppSyncSwitchValue, "0");
    EXPECT_EQ(plugin.session.login(), err::kPorts);
    EXPECT_EQ(countOf(test::readWholeFile(dir.path() / "KivAmi.log"), "Błąd odczytu danych portów"), 2u);
}

}  // namespace
