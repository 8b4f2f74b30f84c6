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
#include <vector>

#include "plugin/plugin.h"
#include "plugin/testing/afl_fixture.h"
#include "plugin/testing/fixml_test_util.h"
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
        ASSERT_TRUE(sim->setPosition(kShares, "KGHM", 100));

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
    ASSERT_TRUE(sim->order(buy));
    EXPECT_EQ(sim->order(buy)->terms.quantity, 10);

    // modified: 20 at 141, still a buy although the formula names side 2
    chartBar(94500);
    EXPECT_EQ(text(afl::kivModify, {buy, 2, 20, 141}), buy);
    EXPECT_TRUE(panelGot("ORD [20261214 094500] MOD  KGHM Ilość=20 ID=" + buy));
    EXPECT_TRUE(waitUntil([&] { return sim->order(buy)->terms.quantity == 20; }, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(sim->order(buy)->terms.side, 1);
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
    EXPECT_EQ(sim->order(sell)->state, tradeapp::OrderState::Filled);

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

// Reports pushed together are read one after another; the file is saved when the run ends, and
// every order they changed gets its ORDER line with the state it ended in.
TEST_F(OrderRoad, ReportsThatArriveTogetherEndInTheFileAndInTheLastOrderLines) {
    constexpr int kOrders = 5;
    constexpr int kFills = 20;
    for (int i = 0; i < kOrders; ++i) {
        protocol::zelvoOrder order = protocol::makeNewOrder(
            {"KGHM", kShares, 1, 100, 150.0f, 0.0f, kToday, 93000, 0}, plugin.book.nextID(), kToday);
        order.setText(protocol::orderBit::ordId, "R" + std::to_string(i));
        order.status = st::accepted;
        order.present |= protocol::orderBit::status;
        plugin.book.add(order);
    }
    std::string bytes;
    for (int k = 1; k <= kFills; ++k) {
        for (int i = 0; i < kOrders; ++i) {
            const std::string id = "R" + std::to_string(i);
            bytes += protocol::encodeFixmlFrame(
                R"(<FIXML v="5.0"><ExecRpt ExecID="E)" + id + "-" + std::to_string(k) + R"(" OrdID=")" + id +
                    R"(" Stat="1" TrdDt="20261214" CumQty=")" + std::to_string(k) +
                    R"("><Instrmt Sym="KGHM"/></ExecRpt></FIXML>)",
                protocol::FixmlFrameKind::Notification);
        }
    }
    sim->pushRawBytes(bytes);

    for (int i = 0; i < kOrders; ++i) {
        const std::string id = "R" + std::to_string(i);
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto order = fileOrder(id);
                return order && order->status == st::active && order->filled == kFills;
            }, std::chrono::milliseconds(kWaitMs))) << id;
        // the last ORDER line of the order shows where it ended
        EXPECT_TRUE(waitUntil(
            [&] {
                std::optional<protocol::zelvoOrder> last;
                for (const auto& line : panel->lineTexts()) {
                    if (line.rfind("ORDER " + id + " ", 0) != 0) continue;
                    const auto filled = protocol::fillFromOrderCommand(split(line.substr(6)));
                    if (filled.ok) last = filled.order;
                }
                return last && last->status == st::active && last->filled == kFills;
            }, std::chrono::milliseconds(kWaitMs))) << id;
    }
    EXPECT_TRUE(panelGot("SND 4"));
}
