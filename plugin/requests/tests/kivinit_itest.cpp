// kivInit against tradeapp-sim over loopback: the start path and the later calls, a failed
// login, two formulas starting together, and a start after a reconnect.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "plugin/fixml/client_filters.h"
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/panel_messages.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/standin_support.h"
#include "protocol/panel_message.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::countOf;
using test::waitUntil;

namespace {

// No panel program lies in the test's working folder: every start path's panel start fails
// (-33, logged) and the start goes on without it.
class KivInitTest : public ::testing::Test, public test::AflFixture {
protected:
    KivInitTest() : AflFixture("kivinit") { chart("kghm"); }

    tradeapp::TradeAppSimulator sim{test::quietSim(10)};

    void TearDown() override { plugin.release(); }

    void startSim() { ASSERT_TRUE(sim.start()) << sim.lastError(); }
    float init() { return number(afl::kivInit, {}); }
    std::size_t logins() const {
        std::size_t n = 0;
        for (const auto& r : sim.requests()) n += r.text.find("UserReqTyp=\"1\"") != std::string::npos;
        return n;
    }
    // An order file of today with no orders and the given ticker block.
    void orderFile(const std::string& ticker) {
        writeWorkFile("orders_list.txt", "0 20261214 7\r\nWalory 1\r\n" + ticker + " 93000 1 0 60 20261214\r\n");
    }
};

}  // namespace

TEST_F(KivInitTest, FirstCallStartsEverythingAndLogsIn) {
    startSim();
    orderFile("PKO");
    writeWorkFile("ListaDerywatow.txt", "FW20\r\n");
    writeWorkFile(ClientFilters::kFileName, "copy of an earlier day\r\n");
    // what the panel's CM_SETUP had set
    plugin.log.setLevel(1);
    plugin.transport.syncTimeout = 500;

    EXPECT_EQ(init(), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_TRUE(plugin.initialised);
    EXPECT_EQ(logins(), 1u);
    EXPECT_TRUE(plugin.transport.readerRunning());
    EXPECT_TRUE(plugin.transport.guardRunning());

    const std::string log = logText();
    const std::size_t arrow = log.find("] ------------------------------------> \r\n");
    const std::size_t start = log.find("] Start \r\n");
    const std::size_t version = log.find("] Plugin ver. 40000 \r\n");
    const std::size_t server = log.find("] Kreacja serwera \r\n");
    ASSERT_NE(arrow, std::string::npos) << log;
    EXPECT_LT(arrow, start);
    EXPECT_LT(start, version);
    EXPECT_LT(version, server);
    EXPECT_NE(server, std::string::npos);
    EXPECT_NE(log.find("Nie można uruchomić Interfejsu"), std::string::npos) << "no panel here";

    EXPECT_FALSE(std::filesystem::exists(dir.path() / ClientFilters::kFileName));
    EXPECT_EQ(plugin.currentDate, 20261214);
    // the panel sends them only when it connects: a start path keeps them
    EXPECT_EQ(plugin.log.level(), 1);
    EXPECT_EQ(plugin.transport.syncTimeout, 500u);
    EXPECT_EQ(plugin.book.countActions(), 7);
    EXPECT_EQ(plugin.accounts.derivativesList(), std::vector<std::string>{"FW20"});
    // the file's ticker first, then the chart's
    ASSERT_EQ(plugin.securities.count(), 2);
    EXPECT_EQ(plugin.securities.securityAt(0)->name, "PKO");
    EXPECT_EQ(plugin.securities.securityAt(0)->interval, 60);
    EXPECT_EQ(plugin.securities.securityAt(1)->name, "KGHM");
    EXPECT_NE(log.find("Dodano walor  KGHM"), std::string::npos);
    EXPECT_EQ(commands("NAME"), std::vector<std::string>{"NAME KGHM"});
}

TEST_F(KivInitTest, LaterCallOnlyRegistersTheChartTicker) {
    startSim();
    ASSERT_EQ(init(), 0);
    const std::size_t actions = commands("ACTIONS").size();
    // a file that a second start path would read
    orderFile("ALR");

    chart("CDR");
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(plugin.lastError.get(), err::kAlreadyInitialised);
    EXPECT_EQ(logins(), 1u);
    EXPECT_EQ(countOf(logText(), "Kreacja serwera"), 1u);
    EXPECT_FALSE(plugin.securities.find("ALR")) << "no file read";
    EXPECT_EQ(commands("ACTIONS").size(), actions);
    EXPECT_TRUE(plugin.securities.find("CDR"));
    EXPECT_EQ(countOf(logText(), "] ------------------------------------> "), 2u);
    EXPECT_EQ(commands("NAME"), (std::vector<std::string>{"NAME KGHM", "NAME CDR"}));

    // a known ticker changes nothing but still goes to the panel
    chart("kghm");
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(plugin.securities.count(), 2);
    EXPECT_EQ(countOf(logText(), "] Dodano walor  KGHM\r\n"), 1u);
    EXPECT_EQ(commands("NAME"), (std::vector<std::string>{"NAME KGHM", "NAME CDR", "NAME KGHM"}));
}

TEST_F(KivInitTest, MissingPortSettingsFailTheLoginAndTheNextCallStartsAgain) {
    std::filesystem::remove(platform::Registry::defaultStorePath());

    EXPECT_EQ(init(), err::kPorts);
    EXPECT_EQ(plugin.lastError.get(), err::kLogin);
    EXPECT_FALSE(plugin.initialised);
    EXPECT_FALSE(plugin.transport.readerRunning());
    // the code's text goes to the file and to the panel
    EXPECT_NE(logText().find("Błąd odczytu danych portów"), std::string::npos);
    bool onPanel = false;
    for (const auto& line : commands("LOG")) onPanel |= line.find("Błąd odczytu danych portów") != std::string::npos;
    EXPECT_TRUE(onPanel);
    // the rest of the start is in place all the same
    EXPECT_EQ(plugin.currentDate, 20261214);
    EXPECT_TRUE(plugin.securities.find("KGHM"));
    EXPECT_EQ(commands("NAME"), std::vector<std::string>{"NAME KGHM"});

    startSim();
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_TRUE(plugin.initialised);
    EXPECT_EQ(countOf(logText(), "Kreacja serwera"), 2u);
}

TEST_F(KivInitTest, TwoFormulasStartingTogetherLogInOnce) {
    startSim();
    std::atomic<int> ready{0};
    float results[2] = {-1, -1};
    std::vector<std::thread> formulas;
    for (int i = 0; i < 2; ++i) {
        formulas.emplace_back([&, i] {
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            results[i] = afl::kivInit(plugin.parts, AflArgs(nullptr, 0)).asNumber();
        });
    }
    for (auto& f : formulas) f.join();

    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(logins(), 1u);
    ASSERT_TRUE(sim.waitForNotificationConnection(1, std::chrono::seconds(5)));
    EXPECT_EQ(sim.notificationConnections(), 1u);
    EXPECT_EQ(countOf(logText(), "Kreacja serwera"), 1u);
    EXPECT_TRUE(plugin.initialised);
    EXPECT_TRUE(plugin.transport.readerRunning());
    EXPECT_EQ(commands("NAME").size(), 2u);
}

TEST_F(KivInitTest, StartAfterAReconnectLeavesOneReader) {
    startSim();
    ASSERT_EQ(init(), 0);
    ASSERT_TRUE(sim.waitForNotificationConnection(1, std::chrono::seconds(5)));

    // a reconnect: the session runs again, the flag stays clear
    number(afl::kivConnection, {1});
    ASSERT_FALSE(plugin.initialised);
    ASSERT_TRUE(plugin.transport.readerRunning());
    ASSERT_TRUE(sim.waitForNotificationConnection(2, std::chrono::seconds(5)));
    ASSERT_TRUE(waitUntil([&] { return (plugin.statusKIV.load() & kiv::kLoggedIn) != 0; }));

    EXPECT_EQ(init(), 0);
    EXPECT_EQ(countOf(logText(), "Kreacja serwera"), 2u) << "the start path ran again";
    // the simulator counts a connection once its accept has run
    ASSERT_TRUE(sim.waitForNotificationConnection(3, std::chrono::seconds(5)));
    EXPECT_TRUE(plugin.initialised);
    EXPECT_TRUE(plugin.transport.readerRunning());

    // one reader: a notification is handled once, and no reader saw its connection fail
    sim.market().pushNotification(R"(<FIXML v="5.0" r="20080317" s="20080314"><BizMsgRej Txt="jeden"/></FIXML>)");
    ASSERT_TRUE(waitUntil([&] { return !commands("ERR").empty(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(commands("ERR"), std::vector<std::string>{"ERR jeden"});
    EXPECT_EQ(logText().find("ASYNC RECEIVING FAILED"), std::string::npos) << logText();
    EXPECT_TRUE(plugin.initialised);
    EXPECT_NE(plugin.statusKIV.load(), kiv::kDisconnected);
}

// A reconnect of the session (the formula's or the panel's) and the start path after it keep
// the log level and the time-out the panel set: it sends them only when it connects.
TEST_F(KivInitTest, ReconnectKeepsThePanelsLogLevelAndTimeOut) {
    startSim();
    ASSERT_EQ(init(), 0);
    handlePanelMessage(plugin.parts, protocol::msg::setup(1, 700));
    ASSERT_EQ(plugin.log.level(), 1);
    for (const std::string reconnect : {"kivConnection", "CM_KIV"}) {
        SCOPED_TRACE(reconnect);
        if (reconnect == "CM_KIV")
            handlePanelMessage(plugin.parts, "<CM_KIV/>");
        else
            number(afl::kivConnection, {1});
        ASSERT_FALSE(plugin.initialised);
        ASSERT_EQ(init(), 0);
        EXPECT_TRUE(plugin.initialised);
        EXPECT_EQ(plugin.log.level(), 1);
        EXPECT_EQ(plugin.transport.syncTimeout, 700u);
    }
}

TEST_F(KivInitTest, StartPathRenewsTheSubscriptionsOfTheNewList) {
    startSim();
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(number(afl::kivSessionStat, {"PKO"}), 0);
    EXPECT_EQ(plugin.subscriptions.subscribedCount(), 2);  // KGHM, PKO

    // a new start reads a list of as many tickers, but other ones
    orderFile("ALR");
    number(afl::kivConnection, {1});
    ASSERT_TRUE(plugin.transport.readerRunning());
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(plugin.securities.count(), 2);  // ALR, KGHM
    const std::size_t before = sim.requestCount();
    EXPECT_EQ(number(afl::kivSessionStat, {"ALR"}), 0) << "renewed: the answer is not a session state";
    bool named = false;
    for (const auto& r : sim.requests())
        if (r.index >= before) named |= r.text.find(R"(<Instrmt Sym="ALR"/><Instrmt Sym="KGHM"/>)") != std::string::npos;
    EXPECT_TRUE(named);
}
