#pragma once
// What the order benchmarks share: a private folder for the registry store, the log and the
// order file; the trading application's stand-in and the fake panel on loopback; books of
// sample orders; execution report texts; and the time sums behind each "ratio".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "plugin/fixml/exec_report.h"
#include "plugin/orders/order_merge.h"
#include "plugin/plugin.h"
#include "protocol/order_file.h"
#include "protocol/zelvo_order.h"
#include "standins/fakepanel/fake_panel.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace zelvo::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The stand-in's shares account and an instrument it trades.
inline constexpr const char* kAccount = "00-22-000001";
inline constexpr const char* kTicker = "KGHM";

// A fault in the set-up: a benchmark of a world that is not what it claims measures nothing.
[[noreturn]] inline void setupFailed(const char* what) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", what);
    std::abort();
}

inline int today() { return platform::systemClock().localNow().dateNumber(); }

// A folder of this run that is the configuration folder (the registry store with the ports of
// the stand-ins), the runtime and data folders, and the library's working folder.
class BenchFolder : public test::TempDir {
public:
    BenchFolder() : TempDir("zelvo-bench") {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME"})
            ::setenv(name, path().c_str(), 1);
    }
};

// The execution report of an order of the book, as the trading application pushes it.
inline std::string execReport(const std::string& ordId, int status, int date) {
    return R"(<FIXML v="5.0" r="20080317" s="20080314"><ExecRpt ExecID="E)" + ordId + R"(" OrdID=")" + ordId +
           R"(" OrdID2="B)" + ordId + R"(" Stat=")" + std::to_string(status) + R"(" TrdDt=")" +
           std::to_string(date) + R"(" TxnTm=")" + std::to_string(date) + R"(-09:30:05" Acct=")" + kAccount +
           R"(" Side="1" Px="12.5000" CumQty="0"><Instrmt Sym="KGHM" ID="PLSIM0000001"/><OrdQty Qty="100"/></ExecRpt></FIXML>)";
}

inline std::string sampleOrdId(std::size_t i) { return std::to_string(7000000 + i); }

// `n` limit buys of today as the book keeps them after their report of status 1 came: each
// report execReport(sampleOrdId(i), 1, date) then changes nothing.
inline std::vector<protocol::zelvoOrder> sampleOrders(Plugin& plugin, std::size_t n, int date) {
    std::vector<protocol::zelvoOrder> orders;
    orders.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        protocol::zelvoOrder o = protocol::makeNewOrder(
            protocol::NewOrderFields{kTicker, kAccount, 1, 100, 12.5f, 0, date, 90000, 0},
            static_cast<int>(2 * (i + 1)), date);
        const auto report = parseExecRpt(plugin.log, execReport(sampleOrdId(i), 1, date));
        if (!report) setupFailed("the sample report does not parse");
        merge(o, *report);
        orders.push_back(std::move(o));
    }
    return orders;
}

// The library's time against the baseline's, added up over the iterations; only the library's
// is the iteration's time.
struct RatioTimes {
    double ours = 0;
    double baseline = 0;

    void add(benchmark::State& state, double oursSeconds, double baselineSeconds) {
        state.SetIterationTime(oursSeconds);
        ours += oursSeconds;
        baseline += baselineSeconds;
    }
    void report(benchmark::State& state, const char* baselineName) const {
        const double n = static_cast<double>(state.iterations());
        state.counters[baselineName] = benchmark::Counter(baseline * 1e6 / n);
        state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    }
};

// The trading application's stand-in (no heartbeats, reports at once) and the fake panel, which
// sets the log level 2 and the shortest order pacing, and switches automated trading on.
struct StandIns {
    StandIns() {
        tradeapp::SimConfig config;
        config.heartbeatMs = 0;
        config.reportDelayMs = 0;
        config.prices = {{kTicker, 150.0}};
        sim = std::make_unique<tradeapp::TradeAppSimulator>(config);
        if (!sim->start()) setupFailed("the trading application's stand-in did not start");
        standins::FakePanelOptions options;
        options.logLevel = 2;
        options.actionsCount = kActionsPer10s;
        options.sendAfterConnect = {"<CM_TR_A TRADING=1/>"};
        // a start path registers the chart's instrument anew: the user switches trading on again
        options.sendAfterNames = {{{kTicker}, "<CM_TR_A TRADING=1/>"}};
        panel = std::make_unique<standins::FakePanel>(options);
        if (!panel->start()) setupFailed("the fake panel did not start");
    }
    ~StandIns() {
        panel->stop();
        sim->stop();
    }
    // The library's panel receiver connects to the fake panel, which sets the log level.
    void connectPanel(Plugin& plugin) const {
        if (!plugin.panel.startReceiver()) setupFailed("no panel receiver");
        if (!test::waitUntil([&] { return plugin.panel.panelConnected() && plugin.tradingMode.load() == 1; }))
            setupFailed("the panel did not connect");
    }

    // Waits until the panel has switched trading on for the instrument.
    static void waitForTrading(Plugin& plugin) {
        if (!test::waitUntil([&] { return plugin.securities.getTrading(kTicker) == 1; }))
            setupFailed("trading was not switched on");
    }

    // Order operations per 10 s the panel allows; see the order path benchmark for why so many.
    static constexpr int kActionsPer10s = 100000;
    std::unique_ptr<tradeapp::TradeAppSimulator> sim;
    std::unique_ptr<standins::FakePanel> panel;
};

}  // namespace zelvo::bench
