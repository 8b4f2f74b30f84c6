// What the trading application's messages, as the session dispatches them, change in the other
// parts of the library: the link state the order actions check, the accounts, the registered
// tickers and the order book.
#include <gtest/gtest.h>

#include "plugin/fixml/fixml_session.h"
#include "plugin/requests/state_check.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/plugin_fixture.h"
#include "plugin/testing/sample_order.h"

using namespace zelvo;

namespace {

std::string fixml(const std::string& body) { return "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\">" + body + "</FIXML>"; }

class DispatchTest : public ::testing::Test, public test::PluginFixture {
protected:
    DispatchTest() : test::PluginFixture("fixml-dispatch") {}
    FixmlSession& session = plugin.session;
};

TEST_F(DispatchTest, StatementKeepsWhatTheSessionReportsSaid) {
    session.setStatus(LinkEvent::Connected);
    session.setStatus(LinkEvent::LoggedIn);
    session.setStatus(LinkEvent::Offline);
    session.dispatchFixml(fixml("<Statement Acct=\"00-22-1\" type=\"M\"/>"));
    EXPECT_EQ(plugin.statusKIV, kiv::kLoggedIn | kiv::kOffline) << "the off-line bit survives a statement";
    session.setStatus(LinkEvent::EntryClosed);
    session.dispatchFixml(fixml("<Statement Acct=\"00-22-1\" type=\"M\"/>"));
    EXPECT_EQ(plugin.statusKIV, kiv::kLoggedIn | kiv::kOffline | kiv::kEntryClosed);
    EXPECT_EQ(checkState(plugin.parts), 1);
    EXPECT_EQ(plugin.lastError.get(), err::kOffline);
}

TEST_F(DispatchTest, UserStatAndTheSessionReportTable) {
    struct Case {
        std::string message;
        Dispatched what;
        int before;
        int after;
    } cases[] = {
        {"<UserRsp UserStat=\"1\"/>", Dispatched::Connected, 2, 3},
        {"<UserRsp UserStat=\"17\"/>", Dispatched::Connected, 2, 3},  // a value beginning with 1
        {"<UserRsp UserStat=\"2\"/>", Dispatched::LinkLost, 4, 2},
        {"<UserRsp UserStat=\"6\" UserStatText=\"3\"/>", Dispatched::SessionReport, 4, 0x204},
        {"<UserRsp UserStat=\"6\" UserStatText=\"1\"/>", Dispatched::SessionReport, 0x204, 2},
        {"<UserRsp UserStat=\"6\" UserStatText=\"2\"/>", Dispatched::SessionReport, 0x204, 0x104},
        {"<UserRsp UserStat=\"6\" UserStatText=\"4\"/>", Dispatched::SessionReport, 0x204, 2},
        {"<UserRsp UserStat=\"6\" UserStatText=\"5\"/>", Dispatched::SessionReport, 0x204, 0x404},
        {"<UserRsp UserStat=\"6\" UserStatText=\"9\"/>", Dispatched::SessionReport, 0x204, 0x204},
        {"<UserRsp UserStat=\"4\"/>", Dispatched::Ignored, 2, 2},
        // a login answer that also names a Statement raises only the connection
        {"<UserRsp UserStat=\"1\"/><Statement Acct=\"1\"/>", Dispatched::Connected, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        plugin.statusKIV = c.before;
        EXPECT_EQ(session.dispatchFixml(fixml(c.message)), c.what);
        EXPECT_EQ(plugin.statusKIV, c.after);
    }
    EXPECT_TRUE(commands("ACC").empty());
}

TEST_F(DispatchTest, StatementGoesToTheAccounts) {
    plugin.statusKIV = 3;
    EXPECT_EQ(session.dispatchFixml(fixml("<Statement Acct=\"00-22-1\" type=\"M\"><Fund name=\"Cash\" value=\"12 345.67\"/>"
                                          "<Position Acc110=\"100\"><Instrmt Sym=\"KGHM\" ID=\"PL1\"/></Position></Statement>")),
              Dispatched::Statement);
    EXPECT_EQ(plugin.statusKIV, kiv::kLoggedIn);
    auto account = plugin.accounts.findAccount("00-22-1");
    ASSERT_TRUE(account);
    EXPECT_DOUBLE_EQ(account->cash, 12345.67);
    EXPECT_EQ(commands("ACC").size(), 1u);
    EXPECT_EQ(commands("TCK"), (std::vector<std::string>{"TCK", "TCK KGHM 100"}));
    // the KIV line comes before the account's lines
    auto all = plugin.panel.pendingCommands();
    EXPECT_EQ(all.front(), "KIV 4");
}

TEST_F(DispatchTest, TradingSessionStateOfATicker) {
    auto stat = [&](const std::string& sym, const std::string& sesSub) {
        return session.dispatchFixml(
            fixml("<TrdgSesStat SesID=\"NORMAL\" SesSub=\"" + sesSub + "\"><Instrmt Sym=\"" + sym + "\"/></TrdgSesStat>"));
    };
    EXPECT_EQ(stat("KGHM", "HALT"), Dispatched::TradingSession);
    auto first = plugin.securities.find("KGHM");
    ASSERT_TRUE(first) << "an unknown ticker is registered";
    EXPECT_EQ(first->sessionState, -1) << "and the code of its first report is not kept";
    stat("kghm", "HALT");
    EXPECT_EQ(plugin.securities.find("KGHM")->sessionState, 1);
    stat("KGHM", "coco");  // lower case is no known phase
    EXPECT_EQ(plugin.securities.find("KGHM")->sessionState, 0);
    stat("KGHM", "EAMO");
    EXPECT_EQ(plugin.securities.find("KGHM")->sessionState, 2);

    // tickers that no ticker rule allows are never registered
    const int before = plugin.securities.count();
    stat("", "HALT");
    stat("TOO LONG\r\nNAME", "HALT");
    stat(std::string(21, 'A'), "HALT");
    session.dispatchFixml(fixml("<TrdgSesStat SesSub=\"HALT\"/>"));
    EXPECT_EQ(plugin.securities.count(), before);
}

TEST_F(DispatchTest, ExecutionReportUpdatesTheBook) {
    // without a book the report is only logged
    const std::string filled = fixml("<ExecRpt OrdID=\"123\" OrdID2=\"9\" Stat=\"2\" CumQty=\"10\"><Instrmt Sym=\"KGHM\"/></ExecRpt>");
    EXPECT_EQ(session.dispatchFixml(filled), Dispatched::ExecutionReport);
    EXPECT_NE(logText().find("CumQty=\"10\"><Instrmt Sym=\"KGHM\"/></ExecRpt></FIXML> ASYNC"), std::string::npos);
    EXPECT_TRUE(commands("ORDER").empty());

    plugin.currentDate = 20261214;
    plugin.book.reset();
    plugin.book.add(test::bareOrder().ordId("123").ticker("KGHM").status(protocol::orderStatus::accepted).tradeDate(20261214));

    session.dispatchFixml(filled);
    auto stored = plugin.book.find("123");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, protocol::orderStatus::executed);
    EXPECT_EQ(stored->filled, 10);
    EXPECT_EQ(commands("SND"), std::vector<std::string>{"SND 2"});
    EXPECT_EQ(commands("ORDER").size(), 1u);
    EXPECT_NE(test::readWholeFile(dir.path() / "orders_list.txt").find("123"), std::string::npos);

    session.dispatchFixml(filled);  // the same again changes nothing
    EXPECT_EQ(commands("ORDER").size(), 1u);

    // found by its second ID (taken from the first report) when it names no first one
    session.dispatchFixml(fixml("<ExecRpt OrdID2=\"9\" Stat=\"C\"/>"));
    EXPECT_EQ(plugin.book.find("123")->status, protocol::orderStatus::archived);
    // an order the book does not hold yet: kept for the answer that brings it; one of another day
    // is unknown
    session.dispatchFixml(fixml("<ExecRpt OrdID=\"777\" Stat=\"0\"/>"));
    EXPECT_NE(logText().find("Zlecenie jeszcze nieznane - raport zachowany ASYNC"), std::string::npos);
    EXPECT_EQ(plugin.book.earlyReportCount(), 1u);
    session.dispatchFixml(fixml("<ExecRpt OrdID=\"778\" Stat=\"0\" TrdDt=\"20261213\"/>"));
    EXPECT_NE(logText().find("Nieznane zlecenie ASYNC"), std::string::npos);
    EXPECT_EQ(plugin.book.earlyReportCount(), 1u);
}

}  // namespace
