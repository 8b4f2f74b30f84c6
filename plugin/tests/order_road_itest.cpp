// The road of a formula's orders through the whole library: the fake panel switches automated
// trading on, the session is logged in to the trading application's stand-in, and a formula
// places a limit buy, modifies it, cancels it and places a market sell that fills. The book, the
// order file and the lines the panel received show each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "plugin/plugin.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/standin_support.h"
#include "protocol/fixml_frame.h"
#include "protocol/order_file.h"
#include "standins/fakepanel/fake_panel.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using test::AflArg;
using test::waitUntil;
namespace st = protocol::orderStatus;

namespace {

constexpr int kToday = 20261214;
constexpr const char* kShares = "00-22-000001";
constexpr int kWaitMs = 20000;  // bound of every wait; reached only when something is broken

class OrderRoad : public ::testing::Test, public test::AflFixture {
protected:
    OrderRoad() : AflFixture("orderroad") {}

    void SetUp() override {
        ASSERT_TRUE(sim.start());
        ASSERT_TRUE(sim->market().setPosition(kShares, "KGHM", 100));

        // what the start path leaves behind: today's date, the book with its file, the
        // derivatives list, the chart's ticker registered
        plugin.currentDate = kToday;
        plugin.book.createAndLoad();
        writeWorkFile("ListaDerywatow.txt", "FW\n");
        plugin.accounts.loadDerivatives();
        ASSERT_TRUE(plugin.securities.add("KGHM"));
        chartBar(93000);

        standins::FakePanelOptions options;
        options.sendAfterConnect = {"<CM_TR_A TRADING=1/>"};
        panel = std::make_unique<standins::FakePanel>(options);
        ASSERT_TRUE(panel->start());
        ASSERT_TRUE(plugin.panel.startReceiver());
        ASSERT_TRUE(waitUntil([&] { return plugin.securities.getTrading("KGHM") == 1; }, std::chrono::milliseconds(kWaitMs)));
        EXPECT_EQ(plugin.tradingMode.load(), 1);

        ASSERT_EQ(plugin.session.login(), 0);
        // logged in and on-line once the welcome notifications are handled
        ASSERT_TRUE(waitUntil([&] { return plugin.accounts.findAccount(kShares).has_value(); }, std::chrono::milliseconds(kWaitMs)));
        ASSERT_TRUE(waitUntil(
            [&] {
                const int s = plugin.statusKIV.load();
                return (s & kiv::kLoggedIn) && !(s & (kiv::kOffline | kiv::kDisconnected | kiv::kLoggedOut));
            }, std::chrono::milliseconds(kWaitMs)));
    }

    void TearDown() override {
        plugin.release();
        if (panel) panel->stop();
        sim.stop();
    }

    // The chart of the formula: "KGHM", its last bar today at `time`.
    void chartBar(int time) { chartAt("KGHM", kToday, time); }

    std::string text(afl::Handler handler, const std::vector<AflArg>& args) {
        const AflResult result = call(handler, args);
        EXPECT_TRUE(result.isText());
        return result.isText() ? result.asText() : std::string();
    }

    // The panel received `line`.
    bool panelGot(const std::string& line) const {
        return waitUntil(
            [&] {
                const auto lines = panel->lineTexts();
                return std::find(lines.begin(), lines.end(), line) != lines.end();
            }, std::chrono::milliseconds(kWaitMs));
    }
    // The panel received an ORDER line of the order `id` with the status `status`.
    bool panelGotOrder(const std::string& id, int status) const {
        const std::string head = "ORDER " + id + " ";
        return waitUntil(
            [&] {
                for (const auto& line : panel->lineTexts()) {
                    if (line.rfind(head, 0) != 0) continue;
                    const auto order = protocol::fillFromOrderCommand(split(line.substr(6)));
                    if (order.ok && order.order.status == status) return true;
                }
                return false;
            }, std::chrono::milliseconds(kWaitMs));
    }
    static std::vector<std::string> split(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t blank = text.find(' ', start);
            out.push_back(text.substr(start, blank - start));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
        return out;
    }
    // The book's order `id` reached `status`.
    bool bookHas(const std::string& id, int status) const {
        return waitUntil(
            [&] {
                const auto order = plugin.book.find(id);
                return order && order->status == status;
            }, std::chrono::milliseconds(kWaitMs));
    }
    // The order file's copy of the order `id`.
    std::optional<protocol::zelvoOrder> fileOrder(const std::string& id) const {
        const auto load = protocol::loadOrderFile(plugin.workFile("orders_list.txt"), kToday);
        for (const auto& o : load.contents.orders)
            if (o.ordId == id) return o;
        return std::nullopt;
    }
    bool fileHas(const std::string& id, int status) const {
        return waitUntil(
            [&] {
                const auto order = fileOrder(id);
                return order && order->status == status;
            }, std::chrono::milliseconds(kWaitMs));
    }

    test::SimFixture sim{clock, 20};
    std::unique_ptr<standins::FakePanel> panel;
};

}  // namespace

TEST_F(OrderRoad, LimitBuyModifiedCancelledThenAMarketSellThatFills) {
    // a limit buy below the market rests at the trading application
    const std::string buy = text(afl::kivBuy, {"KGHM", "", 10, 140});
    ASSERT_FALSE(buy.empty()) << plugin.lastError.get();
    EXPECT_TRUE(bookHas(buy, st::accepted));
    EXPECT_TRUE(fileHas(buy, st::accepted));
    EXPECT_TRUE(panelGot("ORD [20261214 093000] BUY  KGHM Ilość=10 ID=" + buy));
    EXPECT_TRUE(panelGotOrder(buy, st::accepted));
    ASSERT_TRUE(sim->market().order(buy));
    EXPECT_EQ(sim->market().order(buy)->terms.quantity, 10);

    // modified: 20 at 141, still a buy although the formula names side 2
    chartBar(94500);
    EXPECT_EQ(text(afl::kivModify, {buy, 2, 20, 141}), buy);
    EXPECT_TRUE(panelGot("ORD [20261214 094500] MOD  KGHM Ilość=20 ID=" + buy));
    EXPECT_TRUE(waitUntil([&] { return sim->market().order(buy)->terms.quantity == 20; }, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(sim->market().order(buy)->terms.side, 1);
    // the report of the change, not an earlier report of the order that comes late, carries 141
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto order = plugin.book.find(buy);
            return order && order->status == st::accepted && order->price == 141.0;
        }, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(plugin.book.find(buy)->quantity, 20);
    EXPECT_TRUE(waitUntil([&] { return fileOrder(buy) && fileOrder(buy)->quantity == 20; }, std::chrono::milliseconds(kWaitMs)));

    // cancelled: the line carries today's date and the bar's time
    EXPECT_EQ(number(afl::kivCancel, {buy}), 0);
    EXPECT_TRUE(panelGot("ORD [20261214 094500] CANCEL ID=" + buy));
    EXPECT_TRUE(bookHas(buy, st::cancelled));
    EXPECT_TRUE(fileHas(buy, st::cancelled));
    EXPECT_TRUE(panelGotOrder(buy, st::cancelled));
    EXPECT_TRUE(panelGot("SND 8"));

    // a market sell fills at the last price
    chartBar(100000);
    const std::string sell = text(afl::kivSell, {"KGHM", "", 5, 0});
    ASSERT_FALSE(sell.empty()) << plugin.lastError.get();
    EXPECT_TRUE(panelGot("ORD [20261214 100000] SELL KGHM Ilość=5 ID=" + sell));
    EXPECT_TRUE(bookHas(sell, st::executed));
    EXPECT_EQ(plugin.book.find(sell)->filled, 5);
    EXPECT_TRUE(fileHas(sell, st::executed));
    EXPECT_TRUE(panelGotOrder(sell, st::executed));
    EXPECT_TRUE(panelGot("SND 2"));
    EXPECT_EQ(sim->market().order(sell)->state, tradeapp::OrderState::Filled);

    // the ticker's last order, kept in the file's ticker block
    const auto record = plugin.securities.find("KGHM");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->side, 2);
    EXPECT_EQ(record->time, 100000);
    // four order operations today: the buy, its change, its cancel and the sell
    EXPECT_EQ(plugin.book.countActions(), 4);
    EXPECT_TRUE(panelGot("ACTIONS 4"));
    // nothing failed on the way
    for (const auto& line : panel->lineTexts()) {
        EXPECT_NE(line, "SND 1024");
        EXPECT_EQ(line.find("nie złożono"), std::string::npos);
    }
}

// Reports pushed in one write, read one after another by the library's reader: the book
// follows each at once; the panel (and the log) get one ORDER line per change, in the order of
// the changes and with the state each produced; the file is saved when a run ends, with its
// ACTIONS line after the run's ORDER lines.
class ReportRun : public OrderRoad {
protected:
    // An order of the book, accepted, known by `ordId`.
    void placeAccepted(const std::string& ordId) {
        protocol::zelvoOrder order = protocol::makeNewOrder(
            {"KGHM", kShares, 1, 100, 150.0f, 0.0f, kToday, 93000, 0}, plugin.book.nextID(), kToday);
        order.setText(protocol::orderBit::ordId, ordId);
        order.status = st::accepted;
        order.present |= protocol::orderBit::status;
        plugin.book.add(order);
    }
    static std::string report(const std::string& ordId, const std::string& execId, int stat, int filled) {
        return protocol::encodeFixmlFrame(
            R"(<FIXML v="5.0"><ExecRpt ExecID=")" + execId + R"(" OrdID=")" + ordId + R"(" Stat=")" +
                std::to_string(stat) + R"(" TrdDt="20261214" CumQty=")" + std::to_string(filled) +
                R"("><Instrmt Sym="KGHM"/></ExecRpt></FIXML>)",
            protocol::FixmlFrameKind::Notification);
    }
    // The ORDER and ACTIONS lines the panel got from the `from`th line on, once `orderLines`
    // ORDER lines and an ACTIONS line after the last of them are there (fewer on a time-out).
    std::vector<std::string> orderAndActionLines(std::size_t from, std::size_t orderLines) const {
        std::vector<std::string> out;
        waitUntil(
            [&] {
                out.clear();
                std::size_t orders = 0;
                const auto lines = panel->lineTexts();
                for (std::size_t i = from; i < lines.size(); ++i) {
                    if (lines[i].rfind("ORDER ", 0) == 0) ++orders;
                    else if (lines[i].rfind("ACTIONS ", 0) != 0) continue;
                    out.push_back(lines[i]);
                }
                return orders >= orderLines && !out.empty() && out.back().rfind("ACTIONS ", 0) == 0;
            }, std::chrono::milliseconds(kWaitMs));
        return out;
    }
    struct Change {
        std::string id;
        int status;
        int filled;
    };
    static Change changeOf(const std::string& orderLine) {
        const auto filled = protocol::fillFromOrderCommand(split(orderLine.substr(6)));
        return {filled.order.ordId, filled.order.status, filled.order.filled};
    }
};

// Two orders interleaved, each new → partly filled → filled: five ORDER lines, one save.
TEST_F(ReportRun, EveryChangeGivesItsOrderLineAndTheRunOneSave) {
    placeAccepted("A");
    placeAccepted("B");
    const std::size_t from = panel->lineTexts().size();
    sim->faults().pushRawBytes(report("A", "EA1", 1, 40) + report("B", "EB1", 1, 10) + report("A", "EA2", 2, 100) +
                      report("B", "EB2", 1, 60) + report("B", "EB3", 2, 100));

    const auto lines = orderAndActionLines(from, 5);
    ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(lines);
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"A", st::active, 40}, {"B", st::active, 10}, {"A", st::executed, 100}, {"B", st::active, 60},
        {"B", st::executed, 100}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Change change = changeOf(lines[i]);
        EXPECT_EQ(std::tie(change.id, change.status, change.filled), expected[i]) << lines[i];
    }
    // one save for the run, after its ORDER lines
    EXPECT_EQ(lines.back().rfind("ACTIONS ", 0), 0u);
    for (const char* id : {"A", "B"}) {
        const auto stored = fileOrder(id);
        ASSERT_TRUE(stored) << id;
        EXPECT_EQ(stored->status, st::executed);
        EXPECT_EQ(stored->filled, 100);
    }
    // the log holds every ORDER line
    const std::string log = logText();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_NE(log.find(lines[i]), std::string::npos) << lines[i];
}

// A hundred reports, five orders interleaved, twenty fills each: every fill's ORDER line in the
// order the reports came, each order's file copy at its end state, fewer saves than reports.
TEST_F(ReportRun, AHundredReportsGiveAHundredOrderLinesInTheirOrder) {
    constexpr int kOrders = 5;
    constexpr int kFills = 20;
    for (int i = 0; i < kOrders; ++i) placeAccepted("R" + std::to_string(i));
    const std::size_t from = panel->lineTexts().size();
    std::string bytes;
    for (int k = 1; k <= kFills; ++k) {
        for (int i = 0; i < kOrders; ++i) {
            const std::string id = "R" + std::to_string(i);
            bytes += report(id, "E" + id + "-" + std::to_string(k), 1, k);
        }
    }
    sim->faults().pushRawBytes(bytes);

    const auto lines = orderAndActionLines(from, kOrders * kFills);
    std::size_t next = 0;  // the report the next ORDER line must show
    std::size_t saves = 0;
    for (const std::string& line : lines) {
        if (line.rfind("ACTIONS ", 0) == 0) {
            ++saves;
            continue;
        }
        ASSERT_LT(next, static_cast<std::size_t>(kOrders * kFills)) << line;
        const Change change = changeOf(line);
        EXPECT_EQ(change.id, "R" + std::to_string(next % kOrders)) << line;
        EXPECT_EQ(change.filled, static_cast<int>(next / kOrders) + 1) << line;
        EXPECT_EQ(change.status, st::active) << line;
        ++next;
    }
    EXPECT_EQ(next, static_cast<std::size_t>(kOrders * kFills));
    EXPECT_GE(saves, 1u);
    EXPECT_LT(saves, static_cast<std::size_t>(kOrders * kFills));
    for (int i = 0; i < kOrders; ++i) {
        const auto stored = fileOrder("R" + std::to_string(i));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->status, st::active);
        EXPECT_EQ(stored->filled, kFills);
    }
    EXPECT_TRUE(panelGot("SND 4"));
}
