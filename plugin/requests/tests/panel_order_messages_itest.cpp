// The panel's order messages over the real channel: the fake panel sends them, the receiver
// thread makes the synchronous requests against tradeapp-sim, and the answers reach the panel.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "plugin/fixml/exec_report.h"
#include "plugin/plugin.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/sample_order.h"
#include "plugin/testing/standin_support.h"
#include "protocol/command_reader.h"
#include "protocol/panel_message.h"
#include "protocol/text_codec.h"
#include "protocol/zelvo_order.h"
#include "standins/fakepanel/fake_panel.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::contains;
using namespace std::chrono_literals;
using protocol::zelvoOrder;
namespace st = protocol::orderStatus;

namespace {

constexpr int kLimitMs = 20000;  // bound of every wait; reached only when something is broken
constexpr int kToday = 20261214;
constexpr const char* kShares = "00-22-000001";


std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class PanelOrderMessagesTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelorders"};
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    tradeapp::TradeAppSimulator sim{test::quietSim(0)};
    standins::FakePanel panel;
    // last: its threads end before what they use goes away
    Plugin plugin{PluginConfig{dir.path(), &clock}};

    // Logged in, the book exists, KGHM registered, the panel connected.
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        plugin.currentDate = kToday;
        plugin.book.reset();
        ASSERT_TRUE(plugin.securities.add("KGHM"));
        ASSERT_TRUE(panel.start());
        ASSERT_TRUE(plugin.panel.startReceiver());
        ASSERT_TRUE(test::waitUntil([&] { return oks() == 2; }, std::chrono::milliseconds(kLimitMs)));
        ASSERT_EQ(plugin.session.login(), 0);
        ASSERT_TRUE(test::waitUntil([&] { return hasLine("KIV 548"); }, std::chrono::milliseconds(kLimitMs)));
    }

    std::size_t oks() const {
        const auto lines = panel.lineTexts();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "OK"));
    }
    bool hasLine(const std::string& line) const {
        const auto lines = panel.lineTexts();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Lines that reached the panel and contain `part`.
    std::vector<std::string> linesWith(std::string_view part) const {
        std::vector<std::string> out;
        for (const auto& l : panel.lineTexts())
            if (contains(l, part)) out.push_back(l);
        return out;
    }
    // The ORDER lines of the order with this ID that reached the panel, in order.
    std::vector<std::string> orderLines(const std::string& ordId) const {
        std::vector<std::string> out;
        for (const auto& l : panel.lineTexts()) {
            const auto w = words(l);
            if (w.size() > 1 && w[0] == "ORDER" && w[1] == ordId) out.push_back(l);
        }
        return out;
    }
    // The panel's last ORDER line of the order is the book's record as it stands: every line the
    // order's answers and reports queued has reached the panel, its SND lines too (they go
    // before the ORDER line of the same change). An empty queue tells less: its last lines may
    // still be on the wire.
    bool panelHeardOf(const std::string& ordId) const {
        const auto stored = plugin.book.find(ordId);
        const auto lines = orderLines(ordId);
        return stored && !lines.empty() && lines.back() == protocol::orderCommandText(*stored);
    }

    // One message as the panel writes it; returns once its OK has come back.
    void send(const std::string& message) {
        const std::size_t before = oks();
        ASSERT_TRUE(panel.sendMessage(message));
        ASSERT_TRUE(test::waitUntil([&] { return oks() == before + 1; }, std::chrono::milliseconds(kLimitMs))) << message;
    }
    // A buy of KGHM placed directly, as the book holds it, with the trading application's
    // report of it handled.
    zelvoOrder placed(double price = 12.5, int quantity = 100) {
        zelvoOrder o = plugin.book.newOrder(test::sampleFields().quantity(quantity).price(price).orderTime(93000));
        EXPECT_EQ(plugin.orderRequests.sendOrder(o), 0);
        EXPECT_TRUE(test::waitUntil([&] { return sim.market().order(o.ordId) && sim.market().order(o.ordId)->active; }, std::chrono::milliseconds(kLimitMs)));
        // the trading application's own report of the new order follows the answer; once it is
        // handled, no late report can undo what the test does next
        EXPECT_TRUE(test::waitUntil([&] { return asyncReportHandled(o.ordId); }, std::chrono::milliseconds(kLimitMs)));
        // and once the panel heard of the order as accepted, none of its lines can arrive later
        EXPECT_TRUE(test::waitUntil([&] { return panelHeardOf(o.ordId); }, std::chrono::milliseconds(kLimitMs)));
        return o;
    }
    // The report is logged before it is applied: handled once the book shows the status it
    // carried (the lines a change queues are queued with it, under the same hold of the state).
    bool asyncReportHandled(const std::string& ordId) const {
        std::optional<int> reported;
        std::ifstream in(plugin.log.filePath());
        for (std::string line; std::getline(in, line);) {
            if (!contains(line, "<ExecRpt") || !contains(line, "OrdID=\"" + ordId + "\"") || !contains(line, " ASYNC"))
                continue;
            const auto at = line.find(" Stat=\"");
            if (at == std::string::npos) return true;  // no status: nothing of it can sound later
            const auto from = at + 7;
            reported = statusFromStat(std::string_view(line).substr(from, line.find('"', from) - from));
        }
        if (!reported) return false;
        const auto stored = plugin.book.find(ordId);
        return stored && stored->status == *reported;
    }
    std::vector<std::string> requestsSince(std::size_t from) const {
        std::vector<std::string> out;
        for (const auto& r : sim.requests())
            if (r.index >= from) out.push_back(r.text);
        return out;
    }
};

}  // namespace

// --- CM_CANCEL -------------------------------------------------------------------------------

TEST_F(PanelOrderMessagesTest, CancelReachesTheTradingApplicationAsOrdCxlReq) {
    const zelvoOrder o = placed();
    const std::size_t from = sim.requestCount();
    send(protocol::msg::cancel(o.ordId));
    const auto sent = requestsSince(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(contains(sent[0], "<OrdCxlReq ")) << sent[0];
    EXPECT_TRUE(contains(sent[0], "OrdID2=\"" + o.ordId2 + "\"")) << sent[0];
    EXPECT_TRUE(contains(sent[0], "Acct=\"" + std::string(kShares) + "\"")) << sent[0];
    // the answer is in the book, and the panel hears of it
    const int status = plugin.book.find(o.ordId)->status;
    EXPECT_TRUE(status == st::cancelPending || status == st::cancelled) << status;
    EXPECT_TRUE(test::waitUntil([&] { return sim.market().order(o.ordId)->state == tradeapp::OrderState::Cancelled; }, std::chrono::milliseconds(kLimitMs)));
    EXPECT_TRUE(test::waitUntil([&] { return !linesWith("Anulata zlecenia " + o.ordId).empty(); }, std::chrono::milliseconds(kLimitMs)));
    EXPECT_EQ(plugin.book.countActions(), 2);
}

TEST_F(PanelOrderMessagesTest, CancelOfAnOrderNotInTheBookOnlyLogs) {
    const zelvoOrder o = placed();
    ASSERT_TRUE(panelHeardOf(o.ordId));  // its SND 1 is among the lines counted
    const std::size_t sounds = linesWith("SND").size();
    const std::size_t from = sim.requestCount();
    send(protocol::msg::cancel("999"));
    send(protocol::msg::cancel(""));
    send("<CM_CANCEL/>");
    EXPECT_TRUE(requestsSince(from).empty());
    ASSERT_TRUE(test::waitUntil([&] { return linesWith("Nie można odnaleźć zlecenia ID=").size() == 3; }, std::chrono::milliseconds(kLimitMs)));
    EXPECT_EQ(linesWith("Anulata zlecenia").size(), 3u);
    EXPECT_EQ(linesWith("Nie można odnaleźć zlecenia ID=999 ").size(), 1u);
    EXPECT_EQ(linesWith("SND").size(), sounds) << testing::PrintToString(panel.lineTexts());
}

TEST_F(PanelOrderMessagesTest, CancelWhileAnotherRequestRunsSendsNothing) {
    const zelvoOrder o = placed();
    const std::size_t from = sim.requestCount();
    ASSERT_TRUE(plugin.syncBusy.try_lock());  // a formula thread's request under way
    send(protocol::msg::cancel(o.ordId));
    plugin.syncBusy.unlock();
    EXPECT_TRUE(requestsSince(from).empty());
    EXPECT_EQ(sim.market().order(o.ordId)->state, tradeapp::OrderState::New);
    EXPECT_EQ(plugin.lastError.get(), err::kSyncBusy);
}

// The panel holds an ID as the channel carried it to it (a byte that is no UTF-8 as U+FFFD) and
// cut to its field: its question and its cancel still reach the order it lists. A name that fits
// orders with different IDs acts on none.
TEST_F(PanelOrderMessagesTest, ThePanelsNameForAnIdThatIsNoUtf8ReachesItsOrderOrNoneWhenItFitsSeveral) {
    // The ID the panel holds for the order, read from the ORDER line that reached it.
    const auto heldId = [&](const zelvoOrder& order) {
        const std::string line = protocol::orderCommandText(order);
        EXPECT_TRUE(test::waitUntil([&] { return !linesWith(protocol::asChannelCarriesIt(line)).empty(); },
                                    std::chrono::milliseconds(kLimitMs)));
        for (const std::string& heard : panel.lineTexts()) {
            const protocol::CommandLine command = protocol::matchCommandLine(heard);
            if (command.word != protocol::CommandWord::ORDER) continue;
            const protocol::OrderCommandFill fill = protocol::fillFromOrderCommand(command.params);
            if (fill.ok && fill.order.orderTime == order.orderTime) return fill.order.ordId;
        }
        return std::string();
    };
    const auto addReported = [&](const std::string& ordId, int orderTime) {
        const zelvoOrder order = plugin.book.add(test::sampleOrder()
                                                     .localId(plugin.book.nextID())
                                                     .ordId(ordId)
                                                     .ordId2("C" + std::to_string(orderTime))
                                                     .orderTime(orderTime)
                                                     .status(st::accepted));
        plugin.book.reportOrder(order);
        return order;
    };

    const zelvoOrder cut = addReported("\xFF" "1234567890", 100001);
    const std::string held = heldId(cut);
    EXPECT_EQ(held, "\uFFFD" "12345678");
    std::size_t from = sim.requestCount();
    send(protocol::msg::askState(held));
    send(protocol::msg::cancel(held));
    auto sent = requestsSince(from);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(contains(sent[0], "<OrdStatReq ")) << sent[0];
    EXPECT_TRUE(contains(sent[0], "OrdID=\"" + cut.ordId + "\"")) << sent[0];
    EXPECT_TRUE(contains(sent[1], "<OrdCxlReq ")) << sent[1];
    EXPECT_TRUE(contains(sent[1], "OrdID2=\"" + cut.ordId2 + "\"")) << sent[1];
    EXPECT_TRUE(linesWith("Nie można odnaleźć zlecenia").empty());
    EXPECT_TRUE(linesWith("SND -14").empty());

    // two IDs that differ only in a byte that is no UTF-8: one name for the panel, both untouched
    const zelvoOrder first = addReported("\xFF" "1", 100002);
    const zelvoOrder second = addReported("\xFE" "1", 100003);
    const std::string shared = heldId(first);
    EXPECT_EQ(shared, "\uFFFD" "1");
    EXPECT_EQ(heldId(second), shared);
    from = sim.requestCount();
    send(protocol::msg::cancel(shared));
    send(protocol::msg::askState(shared));
    EXPECT_TRUE(requestsSince(from).empty());
    const std::string several = "ID=" + shared + " wskazuje więcej niż jedno zlecenie";
    ASSERT_TRUE(test::waitUntil([&] { return linesWith(several).size() == 2 && !linesWith("SND -14").empty(); },
                                std::chrono::milliseconds(kLimitMs)));
    EXPECT_EQ(linesWith("Nie można odnaleźć zlecenia ID=" + shared + " ").size(), 1u);
    EXPECT_EQ(linesWith("Brak zlecenia o żądanym ID").size(), 1u);
    EXPECT_EQ(plugin.book.find(first.ordId)->status, st::accepted);
    EXPECT_EQ(plugin.book.find(second.ordId)->status, st::accepted);
}

// --- CM_ASK_STATE ----------------------------------------------------------------------------

TEST_F(PanelOrderMessagesTest, AskStateIsAnsweredByTheOrdersLine) {
    const zelvoOrder o = placed(12.5, 100);
    sim.market().setPrice("KGHM", 12.0);  // the buy fills at once
    // the fill's report handled and its lines out, so nothing else is on its way
    ASSERT_TRUE(test::waitUntil([&] { return plugin.book.find(o.ordId)->status == st::executed; }, std::chrono::milliseconds(kLimitMs)));
    ASSERT_TRUE(test::waitUntil([&] { return panelHeardOf(o.ordId); }, std::chrono::milliseconds(kLimitMs)));
    const std::size_t before = orderLines(o.ordId).size();
    const std::size_t from = sim.requestCount();

    send(protocol::msg::askState(o.ordId));
    const auto sent = requestsSince(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(contains(sent[0], "<OrdStatReq ")) << sent[0];
    EXPECT_TRUE(contains(sent[0], "OrdID=\"" + o.ordId + "\"")) << sent[0];
    const std::string stateLine = "Stan zlecenia ID=" + o.ordId + " Status=2";
    ASSERT_TRUE(test::waitUntil([&] { return !linesWith(stateLine).empty(); }, std::chrono::milliseconds(kLimitMs)));
    const auto lines = orderLines(o.ordId);
    ASSERT_EQ(lines.size(), before + 1);
    const auto w = words(lines.back());
    ASSERT_GE(w.size(), 11u);
    EXPECT_EQ(w[10], "2") << lines.back();  // status: executed
    // the ORDER line comes before the log line that follows it
    const auto all = panel.lineTexts();
    const auto orderAt = std::find(all.begin(), all.end(), lines.back());
    const auto logAt = std::find_if(all.begin(), all.end(), [&](const std::string& l) { return contains(l, stateLine); });
    EXPECT_LT(orderAt, logAt);
    EXPECT_TRUE(linesWith("SND -14").empty());
}

TEST_F(PanelOrderMessagesTest, AskStateOfAnUnknownOrderSoundsMinus14) {
    placed();
    const std::size_t from = sim.requestCount();
    send(protocol::msg::askState(""));
    send(protocol::msg::askState("12345"));
    EXPECT_TRUE(requestsSince(from).empty());
    ASSERT_TRUE(test::waitUntil([&] { return linesWith("Brak zlecenia o żądanym ID").size() == 2; }, std::chrono::milliseconds(kLimitMs)));
    const auto snd = linesWith("SND ");
    EXPECT_EQ(std::count(snd.begin(), snd.end(), "SND -14"), 2);
}

TEST_F(PanelOrderMessagesTest, AskStateThatGetsNoAnswerSounds1024) {
    const zelvoOrder o = placed();
    ASSERT_TRUE(plugin.syncBusy.try_lock());  // a formula thread's request under way
    send(protocol::msg::askState(o.ordId));
    plugin.syncBusy.unlock();
    ASSERT_TRUE(test::waitUntil([&] { return !linesWith("Nieznany stan zlecenia ID=" + o.ordId).empty(); }, std::chrono::milliseconds(kLimitMs)));
    EXPECT_TRUE(hasLine("SND 1024"));
    EXPECT_TRUE(linesWith("Stan zlecenia ID=" + o.ordId + " Status").empty());
}

// --- CM_ORD ----------------------------------------------------------------------------------

namespace {

// The manual order as the panel writes it: every value quoted.
std::string manualOrder(const std::string& side, const std::string& quantity, const std::string& limit,
                        const std::string& activation, const std::string& validUntil = "0",
                        const std::string& account = "") {
    return "<CM_ORD PAPIER=\"KGHM\" DIR=\"" + side + "\" CNT=\"" + quantity + "\" LIM=\"" + limit + "\" AKT=\"" +
           activation + "\" WDC=\"" + validUntil + "\" ACC=\"" + account + "\"/>";
}

}  // namespace

class ManualOrderLinkTest : public PanelOrderMessagesTest {
protected:
    void SetUp() override {
        PanelOrderMessagesTest::SetUp();
        // as the start path does: the account for a ticker is chosen with the prefixes known
        plugin.accounts.loadDerivatives();
    }
    // Sends a manual order and waits for its ORDM answer; answers that line.
    std::string orderAnswered(const std::string& message) {
        const std::size_t before = linesWith("ORDM ").size();
        send(message);
        EXPECT_TRUE(test::waitUntil([&] { return linesWith("ORDM ").size() == before + 1; }, std::chrono::milliseconds(kLimitMs)));
        const auto answers = linesWith("ORDM ");
        return answers.empty() ? std::string() : answers.back();
    }
    // The Order request the simulator received from `from` on (empty when none).
    std::string orderRequestSince(std::size_t from) const {
        for (const auto& r : requestsSince(from))
            if (contains(r, "<Order ")) return r;
        return {};
    }
};

TEST_F(ManualOrderLinkTest, PlacedOrderIsAnsweredWithItsId) {
    const std::size_t from = sim.requestCount();
    const std::string answer = orderAnswered(manualOrder("1", "10", "12.5", "0", "153000", kShares));
    const std::string request = orderRequestSince(from);
    ASSERT_FALSE(request.empty());
    EXPECT_TRUE(contains(request, "Acct=\"00-22-000001\" Side=\"1\"")) << request;
    EXPECT_TRUE(contains(request, "TmInForce=\"t\" ExpireTm=\"15:30:00\" OrdTyp=\"L\" Px=\"12.5000\"")) << request;
    EXPECT_TRUE(contains(request, "<Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"10\"/>")) << request;
    // the answer names the order the book now holds
    const auto orders = plugin.book.snapshot();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(answer, "ORDM " + orders[0].ordId);
    EXPECT_EQ(orders[0].quantity, 10);
    EXPECT_EQ(orders[0].side, 1);
    EXPECT_TRUE(test::waitUntil([&] { return !linesWith("BUY  KGHM Ilość=10 ID=" + orders[0].ordId).empty(); }, std::chrono::milliseconds(kLimitMs)));
}

TEST_F(ManualOrderLinkTest, SellWithBareValuesAndTheAccountChosenForTheTicker) {
    sim.market().setPosition(kShares, "KGHM", 1000);
    const std::size_t from = sim.requestCount();
    // no ACC: the account the library chooses for the ticker
    const std::string answer = orderAnswered("<CM_ORD PAPIER=KGHM DIR=2 CNT=5 LIM=-1 AKT=0 WDC=-2/>");
    const std::string request = orderRequestSince(from);
    ASSERT_FALSE(request.empty());
    EXPECT_TRUE(contains(request, "Acct=\"00-22-000001\" Side=\"2\"")) << request;
    EXPECT_TRUE(contains(request, "TmInForce=\"7\" OrdTyp=\"K\"")) << request;  // PCR, at the close
    EXPECT_NE(answer, "ORDM ERROR");
}

TEST_F(ManualOrderLinkTest, PegOrdersAndDecimalLimits) {
    struct Case {
        std::string message;
        const char* typeAndPrices;  // in the Order request
    };
    const Case cases[] = {
        {manualOrder("1", "10", "-2", "0"), "OrdTyp=\"E\" Ccy"},
        {manualOrder("1", "10", "-2", ""), "OrdTyp=\"E\" Ccy"},  // PEG without a PEG limit
        {manualOrder("1", "10", "-2", "15.2"), "OrdTyp=\"G\" StopPx=\"15.2000\" Ccy"},
        {manualOrder("1", "10", "12.34", "0"), "OrdTyp=\"L\" Px=\"12.3400\" Ccy"},
        {manualOrder("1", "10", "12.5", "12.25"), "OrdTyp=\"4\" Px=\"12.5000\" StopPx=\"12.2500\" Ccy"},
        {manualOrder("1", "10", "0", "0"), "OrdTyp=\"1\" Ccy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::size_t from = sim.requestCount();
        const std::string answer = orderAnswered(c.message);
        const std::string request = orderRequestSince(from);
        EXPECT_TRUE(contains(request, c.typeAndPrices)) << request;
        EXPECT_NE(answer, "ORDM ERROR");
    }
}

TEST_F(ManualOrderLinkTest, OrderWhileAFormulasRequestRunsIsAnError) {
    const std::size_t from = sim.requestCount();
    ASSERT_TRUE(plugin.syncBusy.try_lock());  // a formula thread's request under way
    const std::string answer = orderAnswered(manualOrder("1", "10", "12.5", "0"));
    plugin.syncBusy.unlock();
    EXPECT_EQ(answer, "ORDM ERROR");
    EXPECT_TRUE(orderRequestSince(from).empty());
    EXPECT_TRUE(plugin.book.snapshot().empty());
    EXPECT_TRUE(test::waitUntil([&] { return hasLine("SND 1024"); }, std::chrono::milliseconds(kLimitMs)));
    EXPECT_FALSE(linesWith("BUY  KGHM Ilość=10 ID=? - nie złożono!").empty());
}

TEST_F(ManualOrderLinkTest, RefusedValueSendsNothing) {
    const std::size_t from = sim.requestCount();
    EXPECT_EQ(orderAnswered(manualOrder("1", "0", "12.5", "0")), "ORDM ERROR");
    EXPECT_EQ(orderAnswered(manualOrder("1", "10", "12.5", "")), "ORDM ERROR");
    EXPECT_EQ(orderAnswered("<CM_ORD PAPIER=\"KGHMKGHMKGHMKGHMKGHMK\" DIR=\"1\" CNT=\"1\" LIM=\"1\" AKT=\"0\"/>"),
              "ORDM ERROR");
    EXPECT_TRUE(requestsSince(from).empty());
}
