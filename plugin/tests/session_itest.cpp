// The FIXML session against tradeapp-sim over loopback in the whole library: the login's
// statement in the accounts and the link state the order actions check, logout, the guard's
// change of day in the book and the registered tickers, and the trading-session states and link
// reports the simulator pushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin/requests/state_check.h"
#include "plugin/testing/fixml/session_fixture.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/plugin_fixture.h"
#include "plugin/testing/sample_order.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::countOf;
using test::waitUntil;
using test::kFixmlHead;
using namespace std::chrono_literals;

namespace {

// Runs the session against the simulator over loopback, reaching the book, accounts, tickers and
// panel queue through `plugin`, which is bound to the fixture's parts.
class SessionTest : public test::SessionFixture<test::ModuleParts> {
protected:
    Plugin& plugin = parts;
};

TEST_F(SessionTest, LoginThenStatementGivesTheKivLinesInOrder) {
    ASSERT_EQ(session.login(), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_TRUE(sim.waitForNotificationConnection(1, 1s));
    EXPECT_TRUE(transport.readerRunning());
    EXPECT_TRUE(transport.guardRunning());
    // Waiting for the last of the four KIV lines first means the sequence below is compared only
    // once it has been queued in full.
    ASSERT_TRUE(waitForLine("KIV 548"));
    // connected, logged in by the statement, on-line by the session report, good link
    EXPECT_EQ(lines("KIV"), (std::vector<std::string>{"KIV 3", "KIV 4", "KIV 516", "KIV 548"}));
    auto all = plugin.panel.pendingCommands();
    auto kiv4 = std::find(all.begin(), all.end(), "KIV 4");
    // With no ACC line at all, `acc` is the end iterator and the order check still passes, so the
    // count check below is what catches a missing account line.
    auto acc = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("ACC ", 0) == 0; });
    EXPECT_LT(kiv4, acc) << "the account lines follow the logged-in state";
    EXPECT_EQ(lines("ACC ").size(), 2u);
    EXPECT_TRUE(plugin.accounts.findAccount("00-22-000001"));
    // Right after login the link is logged in and on-line, so the order actions' state check
    // reports 0; after logout the same check gives 1.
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

// Each case logs in again, so every fault hits a live session and every case must end in the same
// down state.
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
        // Set before logout, so the expectation that logout clears it tests something.
        plugin.initialised = true;
        // Injected after the login so that only the logout answer is garbled or dropped.
        c.fault(sim);
        EXPECT_EQ(session.logout(), c.result);
        EXPECT_EQ(plugin.statusKIV, kiv::kDisconnected);
        EXPECT_EQ(lines("KIV").back(), "KIV 2");
        EXPECT_FALSE(plugin.initialised);
        EXPECT_FALSE(transport.readerRunning());
        EXPECT_FALSE(transport.guardRunning());
        EXPECT_EQ(checkState(plugin.parts), 1);
    }
    // Checked after the loop because only the no-answer case writes this line, and the log spans
    // all three cases.
    EXPECT_NE(log().find("Brak odpowiedzi na logout"), std::string::npos);
}

TEST_F(SessionTest, ChangeOfDayHappensOnce) {
    plugin.book.reset();
    plugin.book.add(test::bareOrder().ordId("123").ticker("KGHM").tradeDate(20261214));
    plugin.securities.add("KGHM");
    plugin.securities.update("KGHM", [](SecurityInfo& s) { s.time = 93000; });
    loginAndSettle();
    // Same day as the order's trade date, so the guard clears nothing and the ticker keeps its
    // 93000.
    passGuard();
    EXPECT_TRUE(lines("CLR").empty());
    EXPECT_EQ(plugin.book.count(), 1u);
    EXPECT_EQ(plugin.securities.find("KGHM")->time, 93000);

    // Five seconds past midnight on the 15th, so the guard's next pass sees a new date.
    clock.setLocal({2026, 12, 15, 0, 0, 5});
    passGuard();
    EXPECT_EQ(lines("CLR"), std::vector<std::string>{"CLR Wyczyszczono stan zleceń - zmiana dat!Q"});
    EXPECT_EQ(plugin.currentDate, 20261215);
    EXPECT_EQ(plugin.securities.find("KGHM")->time, 0) << "the ticker stays, its order time goes";
    EXPECT_EQ(plugin.book.count(), 0u);
    // The saved file starts with a header line whose middle field is the new date; the ticker
    // block keeps KGHM, with time 0.
    const std::string file = test::readWholeFile(dir.path() / "orders_list.txt");
    EXPECT_EQ(file.substr(0, file.find("\r\n")), "0 20261215 0") << "saved empty, with today's date";
    EXPECT_NE(file.find("KGHM 0 "), std::string::npos);
    // Counted rather than merely found, so a second clearing in the same pass would fail here.
    EXPECT_EQ(countOf(log(), "Wyczyszczono zabezpieczenia czasowe"), 1u);
    EXPECT_NE(log().find("KGHM 93000"), std::string::npos);

    // The current date is already the 15th, so a further pass must not clear again or queue a
    // second CLR line.
    passGuard();
    EXPECT_EQ(lines("CLR").size(), 1u);
}

TEST_F(SessionTest, TradingSessionStatesFromTheSimulator) {
    loginAndSettle();
    // subscribe, as the session request does
    ASSERT_TRUE(transport.syncExchange(kFixmlHead + "<TrdgSesStatReq ReqID=\"0\" SubReqTyp=\"1\"/></FIXML>"));
    sim.market().setSessionPhase("PKNORLEN", "HALT");
    ASSERT_TRUE(waitUntil([&] { return plugin.securities.find("PKNORLEN").has_value(); }));
    // The first report registers the unknown ticker but does not keep its phase code; only later
    // reports set a value, here 9 for CLSD.
    EXPECT_EQ(plugin.securities.find("PKNORLEN")->sessionState, -1);
    sim.market().setSessionPhase("PKNORLEN", "CLSD");
    ASSERT_TRUE(waitUntil([&] { return plugin.securities.find("PKNORLEN")->sessionState == 9; }));
}

TEST_F(SessionTest, LinkReportsFromTheSimulator) {
    loginAndSettle();
    // 501 is just over the boundary and 500 just at it: a delay of 500 still counts as a good
    // link.
    sim.market().setLinkDelay(501);
    ASSERT_TRUE(waitUntil([&] { return plugin.statusKIV == (0x204 | kiv::kSlowLink); }));
    sim.market().setLinkDelay(500);
    ASSERT_TRUE(waitUntil([&] { return plugin.statusKIV == (0x204 | kiv::kGoodLink); }));
    // Market state 5 moves the on-line bit 0x204 to 0x404 and keeps the link-quality bit.
    sim.market().setMarketState(5);
    ASSERT_TRUE(waitUntil([&] { return plugin.statusKIV == (0x404 | kiv::kGoodLink); }));
    EXPECT_EQ(checkState(plugin.parts), 0) << "order entry closed does not stop order actions here";
}

}  // namespace
