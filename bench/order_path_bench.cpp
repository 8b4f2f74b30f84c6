// One order through the library as a formula places it, against a bare exchange of the same
// request text with the trading application's stand-in, in the same run.
//
// The library's side: kivBuy through the library's function table, called as the host calls it
// (the host stand-in's site answers the chart's questions and owns the answer text), on the
// process's module object after kivInit through the same table: logged in to the stand-in, the
// fake panel connected (log level 2 as it sets it, automated trading on), a book of 2000 orders
// loaded from the order file. Each call does everything a user's order does: the panel probe,
// the checks, the exchange, the book, the order file, the lines for the panel.
//
// Pacing: the panel allows at most 20 operations per 10 s, so the pacer makes two orders 500 ms
// apart; that wait is the user's setting, not the library's cost. The fake panel allows so many
// operations that the pacer checks the interval on every order and never has to wait, and the
// loop leaves a millisecond tick between two orders (outside the timing) as the user's pace would.
//
// The baseline: connect, the same request text in one frame, its answer, close, against a second
// stand-in of the same program (nobody reads its notifications, so it adds no work to the
// library). The counter "ratio" is library / bare exchange.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_lines.h"
#include "bench/trading_world.h"
#include "platform/socket.h"
#include "plugin/entry/module_object.h"
#include "plugin/host/function_table.h"
#include "protocol/fixml_frame.h"
#include "standins/host/formula_thread.h"
#include "standins/host/function_table.h"
#include "standins/host/host_functions.h"
#include "standins/host/host_site.h"
#include "standins/host/line_output.h"
#include "testsupport/wait.h"

namespace {

using namespace zelvo;
using bench::Clock;

constexpr std::size_t kBookOrders = 2000;
constexpr int kOrders = 300;  // the book grows from 2000 to 2300 orders over the run

bool bareExchange(std::uint16_t port, const std::string& request) {
    platform::TcpSocket socket = platform::TcpSocket::create();
    if (!socket.valid() || !socket.connect(port)) return false;
    if (!protocol::writeFixmlFrame(socket, request, protocol::FixmlFrameKind::Request)) return false;
    const auto answer = protocol::readFixmlFrame(socket, protocol::FixmlFrameKind::SyncAnswer);
    return answer.status == protocol::FixmlReadStatus::Ok;
}

// The text of the last new order the stand-in received.
std::string lastOrderRequest(const tradeapp::TradeAppSimulator& sim) {
    const auto requests = sim.requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        if (it->text.find("<Order ") != std::string::npos) return it->text;
    return {};
}

bool panelHasOrd(const standins::FakePanel& panel, const std::string& id) {
    for (const auto& line : panel.lineTexts())
        if (line.rfind("ORD ", 0) == 0 && line.ends_with("ID=" + id)) return true;
    return false;
}

// The host's side: the library's table, the host stand-in's site, a formula thread on a chart.
struct Host {
    Host() : table(std::span(functionTable(), abi::kFunctionCount)), site(output, platform::systemClock()) {
        thread.thread().chart.ticker = bench::kTicker;
        // as the export SetSiteInterface hands it over
        thePlugin().host.set(site.siteInterface());
    }
    // Calls the AFL function `name` with the arguments as the host builds them; answers the
    // result as the host shows it (a text in quotes, freed by the host).
    std::string call(const char* name, const std::vector<host::Literal>& args) {
        const abi::FunctionTableEntry* entry = table.find(name);
        if (!entry) bench::setupFailed(name);
        std::vector<abi::AflValue> values = host::buildArguments(*entry, args);
        const abi::AflValue result = entry->handler(static_cast<int>(values.size()), values.data());
        return site.takeResult(result, name);
    }

    host::MemoryLineOutput output;
    host::FunctionTable table;
    host::HostSite site;
    host::FormulaThreadScope thread{1};
};

host::Literal text(std::string t) { return {true, std::move(t), 0}; }
host::Literal number(float n) { return {false, {}, n}; }

void BM_OrderPath(benchmark::State& state) {
    const bench::BenchFolder folder;
    if (::chdir(folder.path().c_str()) != 0) bench::setupFailed("no working folder");
    bench::StandIns standIns;
    tradeapp::SimConfig bareConfig;
    bareConfig.heartbeatMs = 0;
    bareConfig.publishPorts = false;
    bareConfig.prices = {{bench::kTicker, 150.0}};
    tradeapp::TradeAppSimulator bareSim(bareConfig);
    if (!bareSim.start()) bench::setupFailed("the second stand-in did not start");

    Plugin& plugin = thePlugin();
    const int date = bench::today();
    protocol::OrderFileContents book;
    book.date = date;
    book.countActions = static_cast<int>(kBookOrders);
    book.orders = bench::sampleOrders(plugin, kBookOrders, date);
    book.tickers.push_back({bench::kTicker, 0, 0, 0, 0, date});
    if (!protocol::saveOrderFile(folder.path() / "orders_list.txt", book).ok) bench::setupFailed("no order file");

    Host host;
    standIns.connectPanel(plugin);
    if (host.call("kivInit", {}) != "0") bench::setupFailed("kivInit did not start the session");
    if (plugin.book.count() != kBookOrders) bench::setupFailed("the book did not load whole");
    standIns.waitForTrading(plugin);
    if (!test::waitUntil([&] { return plugin.accounts.findAccount(bench::kAccount).has_value(); }))
        bench::setupFailed("no statement of the account");

    const std::vector<host::Literal> buy{text(bench::kTicker), text(""), number(1), number(100)};
    bench::RatioTimes times;
    int failed = 0;
    std::string lastId;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::string shown = host.call("kivBuy", buy);
        const auto t1 = Clock::now();
        // the order's ID as the host shows the text: in quotes, empty when it was refused
        const std::string id = shown.size() > 2 && shown.front() == '"' ? shown.substr(1, shown.size() - 2) : "";
        const std::uint32_t tick = platform::systemClock().tickMs();
        const std::string request = lastOrderRequest(*standIns.sim);
        const auto t2 = Clock::now();
        const bool answered = !request.empty() && bareExchange(bareSim.syncPort(), request);
        const auto t3 = Clock::now();
        if (id.empty() || !answered) ++failed;
        if (!id.empty()) lastId = id;
        times.add(state, bench::seconds(t1 - t0), bench::seconds(t3 - t2));
        while (platform::systemClock().tickMs() == tick) std::this_thread::yield();
    }
    // the panel was told of the orders: their ORD lines reached it
    if (!test::waitUntil([&] { return panelHasOrd(*standIns.panel, lastId); })) ++failed;
    if (failed) {
        const std::string why = std::to_string(failed) + " orders failed; last error " +
                                std::to_string(plugin.lastError.get());
        state.SkipWithError(why.c_str());
    }
    times.report(state, "bare_us");
    plugin.release();
}
BENCHMARK(BM_OrderPath)->UseManualTime()->Iterations(kOrders)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWithRatioLines(argc, argv); }
