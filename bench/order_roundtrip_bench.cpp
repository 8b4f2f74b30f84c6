// The order requests against the trading application's stand-in on loopback.
//
// BM_OrderRoundTrip: one new order through the library (build, pacing, exchange, reading the
// report, the book, the ticker, the order file) against a bare framed exchange of the same
// request text with the same stand-in (connect, one frame out, one frame back, close) in the same
// run. Pacing runs on a manual clock at the shortest interval the panel can set, so its wait
// costs no real time; what the pacing call itself costs is measured too and subtracted. The
// counter "ratio" is (library - pacing) / bare exchange.
//
// BM_ExecutionReports: execution reports handled by the notification path with 2000 orders in
// the book: argument 0 a report that changes nothing, 1 a report that changes the order's status
// (merge, order file saved, ORDER line). items_per_second is reports per second; "ratio" is
// against parsing the same text alone.
#include <benchmark/benchmark.h>

#include <tinyxml2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ratio_lines.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "plugin/fixml/fixml_order_builders.h"
#include "plugin/plugin.h"
#include "protocol/fixml_frame.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace zelvo;
using Clock = std::chrono::steady_clock;

constexpr int kToday = 20261214;
constexpr const char* kFutures = "00-55-000001";  // no cash check: every order is accepted
constexpr double kShortestIntervalMs = 10000.0 / 20;
constexpr std::size_t kBookOrders = 2000;

const std::string kLogin =
    R"(<FIXML v="5.0" r="20080317" s="20080314"><UserReq UserReqID="1" UserReqTyp="1" Username="QXV" Password="WVZ"/></FIXML>)";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A private folder that is both the configuration folder (the registry store with the stand-in's
// ports) and the library's working folder.
class Folder : public test::TempDir {
public:
    Folder() : TempDir("zelvo-bench") {
        ::setenv("XDG_CONFIG_HOME", path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", path().c_str(), 1);
    }
};

struct World {
    World() {
        tradeapp::SimConfig config;
        config.heartbeatMs = 0;
        config.reportDelayMs = 0;
        config.clock = &clock;
        sim = std::make_unique<tradeapp::TradeAppSimulator>(config);
        if (!sim->start()) std::abort();
        plugin.log.setLevel(0);
        plugin.currentDate = kToday;
        plugin.book.reset();
        plugin.securities.add("KGHM");
        plugin.panel.setActionInterval(kShortestIntervalMs);
        if (plugin.transport.readSyncPort() != PortState::Usable) std::abort();
        if (!plugin.transport.syncExchange(kLogin)) std::abort();
        plugin.statusKIV = kiv::kLoggedIn;
    }
    ~World() { sim->stop(); }

    protocol::zelvoOrder newOrder() {
        return plugin.book.newOrder(protocol::NewOrderFields{"KGHM", kFutures, 1, 1, 10.0f, 0, kToday, 90000, 0});
    }

    Folder folder;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    Plugin plugin{PluginConfig{folder.path(), &clock}};
    std::unique_ptr<tradeapp::TradeAppSimulator> sim;
};

bool bareExchange(std::uint16_t port, const std::string& request) {
    platform::TcpSocket socket = platform::TcpSocket::create();
    if (!socket.valid() || !socket.connect(port)) return false;
    if (!protocol::writeFixmlFrame(socket, request, protocol::FixmlFrameKind::Request)) return false;
    const auto answer = protocol::readFixmlFrame(socket, protocol::FixmlFrameKind::SyncAnswer);
    return answer.status == protocol::FixmlReadStatus::Ok;
}

void BM_OrderRoundTrip(benchmark::State& state) {
    World world;
    double library = 0;
    double pacing = 0;
    double bare = 0;
    int refused = 0;
    for (auto _ : state) {
        // a book of a steady size: every save writes the same amount
        if (world.plugin.book.count() >= 100) world.plugin.book.clear(true);
        protocol::zelvoOrder order = world.newOrder();
        const std::string text = buildOrder(world.newOrder(), world.clock.localNow());

        const auto t0 = Clock::now();
        const int code = world.plugin.orderRequests.sendOrder(order);
        const auto t1 = Clock::now();
        world.plugin.panel.paceActions();
        const auto t2 = Clock::now();
        const bool ok = bareExchange(world.plugin.transport.syncPort(), text);
        const auto t3 = Clock::now();
        if (code != 0 || !ok) ++refused;

        state.SetIterationTime(seconds(t1 - t0));
        library += seconds(t1 - t0);
        pacing += seconds(t2 - t1);
        bare += seconds(t3 - t2);
    }
    if (refused) state.SkipWithError("an order was not answered");
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_us"] = benchmark::Counter(bare * 1e6 / n);
    state.counters["pacing_us"] = benchmark::Counter(pacing * 1e6 / n);
    state.counters["ratio"] = bare > 0 ? (library - pacing) / bare : 0;
}
BENCHMARK(BM_OrderRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::string report(const std::string& ordId, const char* stat) {
    return std::string(R"(<FIXML v="5.0" r="20080317" s="20080314"><ExecRpt ExecID="E1" OrdID=")") + ordId +
           R"(" OrdID2="B)" + ordId + R"(" Stat=")" + stat +
           R"(" TrdDt="20261214" TxnTm="20261214-09:30:05" Acct="00-22-000001" Side="1" Px="12.5000" CumQty="0">)"
           R"(<Instrmt Sym="KGHM" ID="PLSIM0000001"/><OrdQty Qty="100"/></ExecRpt></FIXML>)";
}

void BM_ExecutionReports(benchmark::State& state) {
    const bool changes = state.range(0) != 0;
    Folder folder;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    Plugin plugin{PluginConfig{folder.path(), &clock}};
    plugin.log.setLevel(0);
    plugin.currentDate = kToday;
    plugin.book.reset();
    plugin.securities.add("KGHM");
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < kBookOrders; ++i) {
        protocol::zelvoOrder o =
            plugin.book.newOrder(protocol::NewOrderFields{"KGHM", "00-22-000001", 1, 100, 12.5f, 0, kToday, 90000, 0});
        ids.push_back(std::to_string(700000 + i));
        o.setText(protocol::orderBit::ordId, ids.back());
        o.setText(protocol::orderBit::ordId2, "B" + ids.back());
        o.setText(protocol::orderBit::instrumentId, "PLSIM0000001");
        o.status = 1;
        o.present |= protocol::orderBit::status;
        plugin.book.add(o);
    }
    // two texts per order: the later lookups land all over the book
    std::vector<std::string> accepted;
    std::vector<std::string> active;
    for (const std::string& id : ids) {
        accepted.push_back(report(id, "0"));
        active.push_back(report(id, "1"));
    }

    double handled = 0;
    double parsed = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = (i * 7919) % kBookOrders;
        const bool second = changes && (i / kBookOrders) % 2 == 0;
        const std::string& text = second ? active[k] : accepted[k];
        ++i;
        const auto t0 = Clock::now();
        plugin.session.dispatchFixml(text);
        const auto t1 = Clock::now();
        tinyxml2::XMLDocument doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.RootElement());
        const auto t2 = Clock::now();
        state.SetIterationTime(seconds(t1 - t0));
        handled += seconds(t1 - t0);
        parsed += seconds(t2 - t1);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["ratio"] = parsed > 0 ? handled / parsed : 0;
}
BENCHMARK(BM_ExecutionReports)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWithRatioLines(argc, argv); }
