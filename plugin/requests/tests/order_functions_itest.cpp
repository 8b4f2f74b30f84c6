// The order functions of the formulas and the placement they share with the panel's manual
// order, against the trading application's stand-in over loopback.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "plugin/plugin.h"
#include "plugin/requests/order_placement.h"
#include "plugin/requests/panel_messages.h"
#include "plugin/testing/fixml/session_parts.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/standin_support.h"
#include "protocol/order_file.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::contains;
using test::AflArg;

namespace {

constexpr int kToday = 20261214;
constexpr const char* kShares = "00-22-000001";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();


// What another process finds in `file`: `cat` copies it to `copy`, which is then read here.
std::string readByAnotherProcess(const std::filesystem::path& file, const std::filesystem::path& copy) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string path = file.string();
    std::string name = "cat";
    char* argv[] = {name.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/bin/cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::string text;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !platform::readWholeFile(copy, text)) return {};
    return text;
}

// A module object logged in to a running stand-in, with the shares account's statement, "KGHM"
// registered and trading, and a chart whose last bar the test sets.
class OrderFunctions : public ::testing::Test, public test::AflFixture {
protected:
    OrderFunctions() : AflFixture("orderfns") {}

    void SetUp() override {
        ASSERT_TRUE(sim.start());
        plugin.currentDate = kToday;
        plugin.book.reset();
        ASSERT_TRUE(test::logInDirectly(plugin.transport));
        plugin.statusKIV = kiv::kLoggedIn | kiv::kConnected;

        writeWorkFile("ListaDerywatow.txt", "FW\n");
        plugin.accounts.loadDerivatives();
        statement(test::statementXml(kShares, "N", "M", {}, {{"Cash", "100000"}}));
        trading("KGHM");
        trading("PKN");
        chartAt("KGHM", kToday, 93000);
    }

    void trading(const std::string& ticker, int security = protection::kAll) {
        plugin.securities.add(ticker);
        plugin.securities.update(ticker, [security](SecurityInfo& s) {
            s.trading = 1;
            s.security = security;
        });
    }

    std::string text(afl::Handler handler, const std::vector<AflArg>& args) {
        const AflResult result = call(handler, args);
        EXPECT_TRUE(result.isText());
        return result.isText() ? result.asText() : std::string("<number>");
    }
    // The order requests the stand-in received (login left out).
    std::vector<std::string> orderRequests() const {
        std::vector<std::string> out;
        for (const auto& r : sim->requests())
            if (!contains(r.text, "<UserReq")) out.push_back(r.text);
        return out;
    }
    std::string lastRequest() const {
        const auto all = orderRequests();
        return all.empty() ? std::string() : all.back();
    }
    std::vector<std::string> ordLines() const { return commands("ORD"); }
    std::string lastOrd() const {
        const auto lines = ordLines();
        return lines.empty() ? std::string() : lines.back();
    }
    // Every command line queued so far.
    std::vector<std::string> allLines() const { return plugin.panel.pendingCommands(); }

    test::SimFixture sim{clock, 0, {{"KGHM", 150.0}, {"PKN", 60.0}}};
};

}  // namespace

TEST_F(OrderFunctions, ArgumentsAsTheOrderTakesThem) {
    // quantity truncated, valid-until cut to whole minutes
    const std::string id = text(afl::kivBuy, {"kghm", "", 10.9, 12.5, 0, 153045});
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(plugin.lastError.get(), 0);
    std::string request = lastRequest();
    EXPECT_TRUE(contains(request, "<Order ")) << request;
    EXPECT_TRUE(contains(request, "Acct=\"00-22-000001\"")) << request;
    EXPECT_TRUE(contains(request, "Side=\"1\"")) << request;
    EXPECT_TRUE(contains(request, "TmInForce=\"t\" ExpireTm=\"15:30:00\"")) << request;
    EXPECT_TRUE(contains(request, "OrdTyp=\"L\" Px=\"12.5000\" Ccy")) << request;
    EXPECT_TRUE(contains(request, "<Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"10\"/>")) << request;
    auto stored = plugin.book.find(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->quantity, 10);
    EXPECT_EQ(stored->validUntil, 153000);
    EXPECT_EQ(stored->orderDate, kToday);  // the bar's date and time: checkDate is set
    EXPECT_EQ(stored->orderTime, 93000);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] BUY  KGHM Ilość=10 ID=" + id);

    // -1 (next fixing) and -2 (at the close) given by a formula are whole-day orders
    for (float validUntil : {-1.0f, -2.0f}) {
        const std::string next = text(afl::kivSell, {"KGHM", kShares, 3, 151, 0, validUntil});
        ASSERT_FALSE(next.empty());
        request = lastRequest();
        EXPECT_TRUE(contains(request, "Side=\"2\"")) << request;
        EXPECT_TRUE(contains(request, "TmInForce=\"0\" OrdTyp")) << request;
        EXPECT_FALSE(contains(request, "ExpireTm")) << request;
        EXPECT_EQ(plugin.book.find(next)->validUntil, 0);
        EXPECT_EQ(lastOrd(), "ORD [20261214 093000] SELL KGHM Ilość=3 ID=" + next);
    }
    // four arguments: activation and valid-until default to 0
    ASSERT_FALSE(text(afl::kivBuy, {"KGHM", "", 1, 12}).empty());
    EXPECT_TRUE(contains(lastRequest(), "TmInForce=\"0\" OrdTyp=\"L\" Px=\"12.0000\" Ccy")) << lastRequest();
}

TEST_F(OrderFunctions, MarketAndPegOrders) {
    struct Case {
        afl::Handler handler;
        std::vector<AflArg> args;
        std::string type;        // OrdTyp="..." on the wire
        bool price;              // a Px text
        std::string stop;        // the StopPx text, empty: none
    } cases[] = {
        // -2 as the limit of kivBuy or kivSell: a market order, no PEG type
        {afl::kivBuy, {"KGHM", "", 5, -2}, "1", false, ""},
        {afl::kivSell, {"KGHM", "", 5, -2}, "1", false, ""},
        {afl::kivBuyPEG, {"KGHM", "", 5, 0}, "E", false, ""},
        {afl::kivBuyPEG, {"KGHM", "", 5, 12.5}, "G", false, "12.5000"},
        {afl::kivSellPEG, {"KGHM", "", 5}, "E", false, ""},
        {afl::kivSellPEG, {"KGHM", "", 5, 149.5, 120000}, "G", false, "149.5000"},
        {afl::kivBuy, {"KGHM", "", 5, 0, 151}, "3", false, "151.0000"},
        {afl::kivBuy, {"KGHM", "", 5, 152, 151}, "4", true, "151.0000"},
    };
    for (const auto& c : cases) {
        const std::string id = text(c.handler, c.args);
        SCOPED_TRACE(c.type + " " + lastRequest());
        ASSERT_FALSE(id.empty());
        const std::string request = lastRequest();
        EXPECT_TRUE(contains(request, "OrdTyp=\"" + c.type + "\"")) << request;
        EXPECT_EQ(contains(request, " Px="), c.price);
        EXPECT_EQ(contains(request, "StopPx="), !c.stop.empty());
        if (!c.stop.empty()) {
            EXPECT_TRUE(contains(request, "StopPx=\"" + c.stop + "\""));
        }
        EXPECT_TRUE(plugin.book.find(id));
    }
}

TEST_F(OrderFunctions, TestModeCountsReportsAndSendsNothing) {
    const std::string placed = text(afl::kivBuy, {"KGHM", "", 10, 12.5});
    ASSERT_FALSE(placed.empty());
    const std::size_t sent = orderRequests().size();
    const std::size_t linesBefore = ordLines().size();
    const std::size_t sndBefore = commands("SND").size();
    plugin.testFlags = kTestFlagTest;

    EXPECT_EQ(text(afl::kivBuy, {"KGHM", "", 10, 12.5}), "");
    EXPECT_EQ(plugin.testOrderCount.load(), 1);
    EXPECT_EQ(text(afl::kivSellPEG, {"KGHM", "", 4}), "");
    EXPECT_EQ(plugin.testOrderCount.load(), 2);
    // a test modification is counted and reported once; the order stays as the trading
    // application knows it
    EXPECT_EQ(text(afl::kivModify, {placed, 1, 20, 13.0}), "");
    EXPECT_EQ(plugin.testOrderCount.load(), 3);

    const auto lines = ordLines();
    ASSERT_EQ(lines.size(), linesBefore + 3);
    EXPECT_EQ(lines[linesBefore], "ORD [20261214 093000] BUY  KGHM Ilość=10 ID=1");
    EXPECT_EQ(lines[linesBefore + 1], "ORD [20261214 093000] SELL KGHM Ilość=4 ID=2X");
    const auto stored = plugin.book.find(placed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(lines[linesBefore + 2],
              "ORD [20261214 093000] MOD " + std::to_string(stored->localId) + " Ilość=20 ID=3");
    EXPECT_EQ(stored->quantity, 10);
    EXPECT_EQ(stored->price, 12.5);

    // a cancel too: counted and reported, answered 0, nothing sent; the panel's cancel as well
    plugin.lastError.set(-5);
    EXPECT_EQ(number(afl::kivCancel, {placed}), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_EQ(plugin.testOrderCount.load(), 4);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] CANCEL " + placed + " ID=4");
    handlePanelMessage(plugin.parts, "<CM_CANCEL ID=\"" + placed + "\"/>");
    EXPECT_EQ(plugin.testOrderCount.load(), 5);
    EXPECT_EQ(lastOrd(), "ORD [20261214 000000] CANCEL " + placed + " ID=5");
    // an order the book does not hold is refused as ever
    EXPECT_EQ(number(afl::kivCancel, {"99999999999"}), err::kUnknownOrder);
    EXPECT_EQ(plugin.testOrderCount.load(), 5);

    EXPECT_EQ(plugin.book.find(placed), stored);
    EXPECT_EQ(orderRequests().size(), sent);
    EXPECT_EQ(plugin.book.count(), 1u);
    EXPECT_EQ(commands("SND").size(), sndBefore + 1);  // the unknown order's SND 1024 only
}

// The file is renamed into place before the order function answers: a process that reads it then
// finds the new order and its count (the flush to the disk comes later, in the background).
TEST_F(OrderFunctions, AnotherProcessReadsTheNewOrderOnceTheCallReturns) {
    for (int i = 1; i <= 4; ++i) {
        const std::string id = text(i % 2 ? afl::kivBuy : afl::kivSell, {"KGHM", "", i, 150 + i});
        ASSERT_FALSE(id.empty());
        const auto load = protocol::parseOrderFile(
            readByAnotherProcess(dir.path() / "orders_list.txt", dir.path() / "copy.txt"), kToday);
        ASSERT_EQ(load.status, protocol::OrderFileStatus::Read);
        EXPECT_EQ(load.contents.countActions, i);
        ASSERT_EQ(load.contents.orders.size(), static_cast<std::size_t>(i));
        const auto& last = load.contents.orders.back();
        EXPECT_TRUE(last.ordId == id || last.ordId2 == id) << id;
        EXPECT_EQ(last.quantity, i);
    }
}

TEST_F(OrderFunctions, TestCountIsOneCounterForEveryThread) {
    plugin.testFlags = kTestFlagTest;
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            OrderSpec spec{"KGHM", kShares, 1, 12.5f, 0, kToday, 93000, 0, false};
            for (int i = 0; i < kEach; ++i) (t % 2 ? placeSell : placeBuy)(plugin.parts, spec);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(plugin.testOrderCount.load(), kThreads * kEach);
    std::set<int> ids;
    for (const auto& line : ordLines()) {
        std::string id = line.substr(line.rfind("ID=") + 3);
        if (!id.empty() && id.back() == 'X') id.pop_back();
        ids.insert(std::stoi(id));
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), kThreads * kEach);
    EXPECT_TRUE(orderRequests().empty());
}

TEST_F(OrderFunctions, ModifyKeepsTheOrdersSide) {
    const std::string id = text(afl::kivBuy, {"KGHM", "", 10, 12.5});
    ASSERT_FALSE(id.empty());
    // a side argument of 2 on a buy: modified as a buy
    EXPECT_EQ(text(afl::kivModify, {id, 2, 20, 13.0, 0, 161530}), id);
    EXPECT_EQ(plugin.lastError.get(), 0);
    const std::string request = lastRequest();
    EXPECT_TRUE(contains(request, "<OrdCxlRplcReq ")) << request;
    EXPECT_TRUE(contains(request, "OrdID=\"" + id + "\"")) << request;
    EXPECT_TRUE(contains(request, "Side=\"1\"")) << request;
    EXPECT_TRUE(contains(request, "ExpireTm=\"16:15:00\"")) << request;
    EXPECT_TRUE(contains(request, "Px=\"13.0000\"")) << request;
    EXPECT_TRUE(contains(request, "<OrdQty Qty=\"20\"/>")) << request;
    const auto stored = plugin.book.find(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->side, 1);
    EXPECT_EQ(stored->quantity, 20);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] MOD  KGHM Ilość=20 ID=" + id);
}

TEST_F(OrderFunctions, ModifyRefusedOrNotTaken) {
    const std::string id = text(afl::kivBuy, {"KGHM", "", 10, 12.5});
    ASSERT_FALSE(id.empty());
    const std::size_t sent = orderRequests().size();
    const std::size_t lines = ordLines().size();

    // refused by the protections: no line, nothing sent
    EXPECT_EQ(text(afl::kivModify, {id, 1, 0, 13.0}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    EXPECT_TRUE(contains(logText(), "BŁĄD MODYFIKACJI 3"));
    EXPECT_EQ(orderRequests().size(), sent);
    EXPECT_EQ(ordLines().size(), lines);

    // not taken by the trading application: the not-modified line after SND 1024; the order
    // keeps what was accepted before
    sim->faults().garbleNextAnswer("<OrdCxlRplcReq ");
    EXPECT_EQ(text(afl::kivModify, {id, 1, 20, 13.0}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kNoOrderId);
    EXPECT_EQ(orderRequests().size(), sent + 1);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] MOD  KGHM Ilość=20 ID=" + id + " - nie zmodyfikowano!");
    EXPECT_EQ(commands("SND").back(), "SND 1024");
    const std::string log = logText();
    EXPECT_TRUE(contains(log, "BŁĄD MODYFIKACJI 1"));
    EXPECT_TRUE(contains(log, "BŁĄD MODYFIKACJI 2"));
    EXPECT_EQ(plugin.book.find(id)->quantity, 10);
}

TEST_F(OrderFunctions, RefusedBeforeAnythingIsSent) {
    const std::string k21(21, 'A');
    struct Case {
        std::string name;
        afl::Handler handler;
        std::vector<AflArg> args;
        int lastError;
    } cases[] = {
        {"ticker of 21", afl::kivBuy, {k21, "", 10, 12.5}, err::kBadParameter},
        {"ticker of 21, PEG", afl::kivSellPEG, {k21, "", 10}, err::kBadParameter},
        {"account of 21", afl::kivBuy, {"KGHM", k21, 10, 12.5}, err::kUnknownAccount},
        // numbers the order cannot take: never a market order out of a NaN limit
        {"NaN limit", afl::kivBuy, {"KGHM", "", 10, kNaN}, err::kBadParameter},
        {"infinite limit", afl::kivSell, {"KGHM", "", 10, kInf}, err::kBadParameter},
        {"NaN activation", afl::kivBuy, {"KGHM", "", 10, 12.5, kNaN}, err::kBadParameter},
        {"NaN PEG limit", afl::kivBuyPEG, {"KGHM", "", 10, kNaN}, err::kBadParameter},
        {"NaN quantity", afl::kivBuy, {"KGHM", "", kNaN, 12.5}, err::kBadParameter},
        {"quantity out of range", afl::kivBuy, {"KGHM", "", 3e9, 12.5}, err::kBadParameter},
        {"NaN valid-until", afl::kivSell, {"KGHM", "", 10, 12.5, 0, kNaN}, err::kBadParameter},
        {"empty order ID", afl::kivModify, {"", 1, 10, 12.5}, err::kUnknownOrder},
        {"order ID of 12", afl::kivModify, {"123456789012", 1, 10, 12.5}, err::kUnknownOrder},
        {"unknown order", afl::kivModify, {"12345678901", 1, 10, 12.5}, err::kUnknownOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.lastError.clear();
        EXPECT_EQ(text(c.handler, c.args), "");
        EXPECT_EQ(plugin.lastError.get(), c.lastError);
    }
    EXPECT_TRUE(orderRequests().empty());
    EXPECT_TRUE(ordLines().empty());
    EXPECT_TRUE(commands("SND").empty());
    EXPECT_EQ(plugin.book.count(), 0u);
    const std::string log = logText();
    EXPECT_TRUE(contains(log, "Nazwa waloru " + k21 + " zbyt długa!"));
    EXPECT_TRUE(contains(log, "Pusty identyfikator zlecenia!"));
    EXPECT_TRUE(contains(log, "Identyfikator zlecenia zbyt długi! 123456789012"));
    EXPECT_TRUE(contains(log, "Nieznane zlecenie"));

    // a cancel of an ID of 12 characters: -14, logged, nothing sent and no line
    EXPECT_EQ(number(afl::kivCancel, {"123456789012"}), err::kUnknownOrder);
    EXPECT_TRUE(orderRequests().empty());
    EXPECT_TRUE(ordLines().empty());
}

TEST_F(OrderFunctions, LinkStateRefusesEveryOrderAction) {
    plugin.statusKIV = kiv::kDisconnected;
    EXPECT_EQ(text(afl::kivBuy, {"KGHM", "", 10, 12.5}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kNotLoggedIn);
    EXPECT_EQ(text(afl::kivModify, {"1", 1, 10, 12.5}), "");
    EXPECT_EQ(number(afl::kivCancel, {"1"}), err::kUnknownOrder);
    EXPECT_EQ(plugin.lastError.get(), err::kNotLoggedIn);
    EXPECT_EQ(commands("ERR").size(), 3u);
    EXPECT_TRUE(orderRequests().empty());
    EXPECT_TRUE(ordLines().empty());
}

TEST_F(OrderFunctions, FirstOrderForAnUnknownTickerRegistersIt) {
    EXPECT_EQ(text(afl::kivBuy, {"new", "", 5, 12.5}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kNoSecurity);
    EXPECT_TRUE(plugin.securities.find("NEW"));
    EXPECT_EQ(lastOrd(), "ORD [20261214 000000] BUY  NEW Ilość=5 Brak opisu security dla waloru");
    EXPECT_TRUE(contains(logText(), "Walidacja. Nie można znaleźć security dla:  NEW"));
    // the next one meets the trading switch, with the bar's date and time of checkDate
    EXPECT_EQ(text(afl::kivSellPEG, {"NEW", "", 5}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kTradingOff);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] SELL PEG NEW Ilość=5 Autotrading dla waloru wyłączony");
    EXPECT_TRUE(orderRequests().empty());
}

TEST_F(OrderFunctions, ProtectionRefusalsAreReportedAndTraced) {
    plugin.testFlags = kTestFlagTrace;
    EXPECT_EQ(text(afl::kivBuy, {"KGHM", "", 0, 12.5}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    EXPECT_EQ(lastOrd(),
              "ORD [20261214 093000] BUY  KGHM Ilość=0 Nieprawidłowy parametr zlecenia, pusty walor lub ilość=0");
    std::vector<std::string> traces;
    {
        std::lock_guard lock(site().mutex);
        for (const auto& c : site().calls)
            if (c.name == "_TRACE") traces.push_back(c.args.at(0));
    }
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0], "Zlecenie BUY");
    EXPECT_EQ(traces[1], "[20261214 093000] BUY KGHM Ilość=0 Limit=12.5000 LimAkt=0.0000 WażneDo=0 Konto=00-22-000001");
    EXPECT_EQ(traces[2], "Nieprawidłowy parametr zlecenia, pusty walor lub ilość=0");
    EXPECT_TRUE(orderRequests().empty());
}

TEST_F(OrderFunctions, OrderTheTradingApplicationDoesNotTake) {
    sim->faults().garbleNextAnswer("<Order ");
    EXPECT_EQ(text(afl::kivBuy, {"KGHM", "", 10, 12.5}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kNoOrderId);
    EXPECT_EQ(plugin.book.count(), 0u);
    // SND 1024 first, the line in the panel's log, then the line itself
    const auto lines = allLines();
    const std::string notPlaced = "ORD [20261214 093000] BUY  KGHM Ilość=10 ID=? - nie złożono!";
    const auto snd = std::find(lines.begin(), lines.end(), "SND 1024");
    const auto ord = std::find(lines.begin(), lines.end(), notPlaced);
    ASSERT_NE(snd, lines.end());
    ASSERT_NE(ord, lines.end());
    EXPECT_LT(snd, ord);
    EXPECT_TRUE(std::any_of(snd, ord, [&](const std::string& l) { return contains(l, "LOG ") && contains(l, notPlaced); }));
}

TEST_F(OrderFunctions, CancelReportsWithTodayAndTheBarTime) {
    const std::string id = text(afl::kivBuy, {"KGHM", "", 10, 12.5});
    ASSERT_FALSE(id.empty());
    chartAt("KGHM", 20261213, 101500);  // the line carries today's date whatever the bar's
    EXPECT_EQ(number(afl::kivCancel, {id}), 0);
    EXPECT_TRUE(contains(lastRequest(), "<OrdCxlReq ")) << lastRequest();
    EXPECT_EQ(lastOrd(), "ORD [20261214 101500] CANCEL ID=" + id);

    // an ID the book does not hold: -14 from the request, the not-done line and SND 1024
    const std::size_t sent = orderRequests().size();
    EXPECT_EQ(number(afl::kivCancel, {"99999999999"}), err::kUnknownOrder);
    EXPECT_EQ(plugin.lastError.get(), err::kUnknownOrder);
    EXPECT_EQ(lastOrd(), "ORD [20261214 101500] CANCEL ID=99999999999 - nie anulowano!");
    EXPECT_EQ(commands("SND").back(), "SND 1024");
    EXPECT_EQ(orderRequests().size(), sent);
}

// A cancel the trading application refuses (the order has filled meanwhile) is a failure: -15,
// the not-done line and its sound; the order stays in the book as it was.
TEST_F(OrderFunctions, RefusedCancelIsReportedAsAFailure) {
    const std::string id = text(afl::kivBuy, {"KGHM", "", 2, 0});  // a market order: it fills
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(test::waitUntil([&] { return sim->market().order(id)->state == tradeapp::OrderState::Filled; }));
    const auto before = plugin.book.find(id);
    const int actions = plugin.book.countActions();
    const std::size_t snd = commands("SND").size();

    EXPECT_EQ(number(afl::kivCancel, {id}), err::kNoOrderId);
    EXPECT_EQ(plugin.lastError.get(), err::kNoOrderId);
    EXPECT_TRUE(contains(lastRequest(), "<OrdCxlReq ")) << lastRequest();
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] CANCEL ID=" + id + " - nie anulowano!");
    ASSERT_EQ(commands("SND").size(), snd + 1);
    EXPECT_EQ(commands("SND").back(), "SND 1024");
    EXPECT_TRUE(contains(logText(), "Niepoprawna odpowiedź o anulacie zlecenia ID=" + before->ordId2));
    EXPECT_EQ(plugin.book.find(id), before);
    EXPECT_EQ(plugin.book.countActions(), actions + 1);  // the request was an operation all the same
}

// An application that names its orders by OrdID2 alone: the order is placed, and the ID the
// order function answers works in every other function.
TEST_F(OrderFunctions, OrderNamedBySecondIdAlone) {
    sim->faults().setWithoutOrdId(true);
    const std::string id = text(afl::kivBuy, {"KGHM", "", 10, 12.5});
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(plugin.lastError.get(), 0);
    const auto stored = plugin.book.find(id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->ordId.empty());
    EXPECT_EQ(stored->ordId2, id);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] BUY  KGHM Ilość=10 ID=" + id);
    EXPECT_EQ(commands("SND"), std::vector<std::string>{"SND 1"});

    EXPECT_EQ(number(afl::kivGetStat, {id}), protocol::orderStatus::accepted);
    EXPECT_EQ(number(afl::kivAskStat, {id}), protocol::orderStatus::accepted);
    EXPECT_TRUE(contains(lastRequest(), "OrdID2=\"" + id + "\"")) << lastRequest();
    EXPECT_EQ(text(afl::kivModify, {id, 1, 20, 13.0}), id);
    EXPECT_TRUE(contains(lastRequest(), "<OrdCxlRplcReq ")) << lastRequest();
    EXPECT_EQ(plugin.book.find(id)->quantity, 20);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] MOD  KGHM Ilość=20 ID=" + id);
    EXPECT_EQ(number(afl::kivCancel, {id}), 0);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] CANCEL ID=" + id);
    EXPECT_FALSE(contains(logText(), "nie złożono")) << logText();
    const auto sounds = commands("SND");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SND 1024"), 0);
}

// With checkDate clear every order function takes today's date and time 0, so a sell that
// stored a bar time never makes the buy that reverses it look older.
TEST_F(OrderFunctions, ReverseTradeWithoutTheBarsDate) {
    trading("KGHM", protection::kAll & ~protection::kCheckDate);
    chartAt("KGHM", kToday, 101500);
    const std::string sold = text(afl::kivSell, {"KGHM", "", 10, 149});
    ASSERT_FALSE(sold.empty());
    EXPECT_EQ(plugin.book.find(sold)->orderTime, 0);
    const std::string bought = text(afl::kivBuy, {"KGHM", "", 10, 151});
    EXPECT_FALSE(bought.empty()) << plugin.lastError.get();
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_EQ(lastOrd(), "ORD [20261214 000000] BUY  KGHM Ilość=10 ID=" + bought);

    // with checkDate both sides carry the bar's time, and an order from an older bar than the
    // last one is still refused
    trading("KGHM", protection::kAll);
    ASSERT_FALSE(text(afl::kivSell, {"KGHM", "", 10, 149}).empty());
    chartAt("KGHM", kToday, 93000);
    EXPECT_EQ(text(afl::kivBuy, {"KGHM", "", 10, 151}), "");
    EXPECT_EQ(plugin.lastError.get(), err::kStaleTime);
    EXPECT_EQ(lastOrd(), "ORD [20261214 093000] BUY  KGHM Ilość=10 Nieaktualna godzina (HHMMSS)");
}

TEST_F(OrderFunctions, ManualOrderTakesTheTickersAccount) {
    OrderSpec spec{"PKN", "", 3, -2.0f, 0.0f, kToday, 0, 0, true};
    const std::string id = placeBuy(plugin.parts, spec);
    ASSERT_FALSE(id.empty());
    const std::string request = lastRequest();
    EXPECT_TRUE(contains(request, "Acct=\"00-22-000001\"")) << request;
    EXPECT_TRUE(contains(request, "OrdTyp=\"E\"")) << request;
    EXPECT_EQ(lastOrd(), "ORD [20261214 000000] BUY  PKN Ilość=3 ID=" + id);
}

TEST_F(OrderFunctions, ManualOrderWithoutAnAccountIsNotPlaced) {
    plugin.accounts.release();  // no statement: no account fits the ticker
    OrderSpec spec{"PKN", "", 3, 60.0f, 0.0f, kToday, 0, 0, false};
    EXPECT_EQ(placeSell(plugin.parts, spec), "");
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    EXPECT_TRUE(orderRequests().empty());
    EXPECT_EQ(plugin.book.count(), 0u);
    EXPECT_EQ(lastOrd(), "ORD [20261214 000000] SELL PKN Ilość=3 ID=? - nie złożono!");
    EXPECT_EQ(commands("SND"), std::vector<std::string>{"SND 1024"});
    EXPECT_TRUE(contains(logText(), "Nie można pobrać numeru rachunku PKN"));

    // a ticker or account no order can carry is refused the same way
    for (const OrderSpec& bad : {OrderSpec{"A B", kShares, 3, 60.0f, 0.0f, kToday, 0, 0, false},
                                 OrderSpec{"PKN", "00 22", 3, 60.0f, 0.0f, kToday, 0, 0, false}}) {
        EXPECT_EQ(placeBuy(plugin.parts, bad), "");
        EXPECT_NE(plugin.lastError.get(), 0);
    }
    EXPECT_TRUE(orderRequests().empty());
    EXPECT_EQ(commands("SND").size(), 3u);
}
