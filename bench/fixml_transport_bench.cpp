// One synchronous FIXML exchange through the library's transport against a bare framed exchange
// (connect, one frame out, one frame back, close) with the same peer on loopback, in the same
// run. The last line gives the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/temp_dir.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/socket.h"
#include "plugin/plugin.h"
#include "protocol/fixml_frame.h"
#include "protocol/tradeapp_registry.h"

namespace {

using namespace zelvo;
using protocol::FixmlFrameKind;

// The request both benchmarks send, so the bare exchange and the library's exchange move the same
// bytes.
const std::string kRequest =
    R"(<FIXML v="5.0" r="20080317" s="20080314"><OrdStatReq StatReqID="2" OrdID="123" Acct="00-22-123" Side="1"><Instrmt Sym="ABC"/></OrdStatReq></FIXML>)";
// The peer returns this same answer to every request, whatever the request says.
const std::string kAnswer =
    R"(<FIXML v="5.0" r="20080317" s="20080314"><ExecRpt OrdID="123" OrdID2="456" Stat="0" CumQty="0" Acct="00-22-123" Side="1"><Instrmt Sym="ABC"/><OrdQty Qty="10"/></ExecRpt></FIXML>)";

// A synchronous port answering every request with one fixed answer.
class Peer {
public:
    // The members are built in declaration order, so the listener and `stop_` exist before the
    // thread starts running `serve`.
    Peer() : listener_(platform::TcpListener::listenLoopback()), thread_([this] { serve(); }) {}
    // Setting `stop_` and shutting the listener down lets `serve` leave its accept wait, so `join`
    // does not hang.
    ~Peer() {
        stop_ = true;
        listener_.shutdown();
        thread_.join();
    }
    std::uint16_t port() const { return listener_.port(); }

private:
    // Each accepted connection gets one frame read and at most one answer. A request that fails to
    // read gets nothing back. The 100 ms accept timeout makes the loop see `stop_` soon after it
    // is set.
    void serve() {
        while (!stop_) {
            platform::TcpSocket conn = listener_.acceptFor(100);
            if (!conn.valid()) continue;
            auto request = protocol::readFixmlFrame(conn, FixmlFrameKind::Request);
            if (request.status == protocol::FixmlReadStatus::Ok)
                protocol::writeFixmlFrame(conn, kAnswer, FixmlFrameKind::SyncAnswer);
        }
    }
    platform::TcpListener listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// `peer` is built before the constructor body runs, so its port is known when it is written to the
// registry.
struct World {
    std::filesystem::path root;
    Peer peer;
    platform::ManualClock clock;
    std::unique_ptr<Plugin> plugin;

    explicit World(std::filesystem::path folder) : root(std::move(folder)) {
        plugin = std::make_unique<Plugin>(PluginConfig{root, &clock});
        // The sync port must be in the registry before `readSyncPort`, or the transport would not
        // find the peer.
        platform::Registry().setString(protocol::kTradeAppSettingsKey, protocol::kTradeAppSyncPortValue,
                                       std::to_string(peer.port()));
        plugin->transport.readSyncPort();
    }
};

// `main` sets this pointer for the run of the benchmarks and clears it before the world is
// destroyed.
World* world = nullptr;

// Each iteration opens a new connection, because the peer handles only one frame per connection.
void BM_BareFramedExchange(benchmark::State& state) {
    for (auto _ : state) {
        platform::TcpSocket s = platform::TcpSocket::connectLoopback(world->peer.port());
        protocol::writeFixmlFrame(s, kRequest, FixmlFrameKind::Request);
        auto answer = protocol::readFixmlFrame(s, FixmlFrameKind::SyncAnswer);
        if (answer.status != protocol::FixmlReadStatus::Ok) state.SkipWithError("no answer");
        benchmark::DoNotOptimize(answer.text.data());
    }
}
BENCHMARK(BM_BareFramedExchange)->UseRealTime();

void BM_TransportSyncExchange(benchmark::State& state) {
    for (auto _ : state) {
        SyncAnswer answer = world->plugin->transport.syncExchange(kRequest);
        if (!answer) state.SkipWithError("no answer");
        benchmark::DoNotOptimize(answer.text->data());
    }
}
BENCHMARK(BM_TransportSyncExchange)->UseRealTime();

// Keeps the normal console output and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only plain iteration runs without an error are kept, keyed by function name. Each time is
    // real time per iteration, since both benchmarks use `UseRealTime`.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

// `XDG_CONFIG_HOME` is set before the world exists, so the port written to the registry lands in
// this run's folder.
int main(int argc, char** argv) {
    // the registry store and the log go to a folder of this run, never the user's
    const test::TempDir folder("zelvo-bench");
    const std::string root = folder.path().string();
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    int rc = 0;
    {
        // The scope makes the world, with its peer thread and plugin, go away before `Shutdown`
        // and before the folder is removed.
        World w{root};
        world = &w;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const auto bare = reporter.times.find("BM_BareFramedExchange");
        const auto lib = reporter.times.find("BM_TransportSyncExchange");
        // The ratio needs both times. If a filter left one benchmark out, or it failed, the exit
        // code is 1 instead.
        if (bare != reporter.times.end() && lib != reporter.times.end() && bare->second > 0) {
            std::printf("transport/bare time ratio: %.3f\n", lib->second / bare->second);
        } else {
            rc = 1;
        }
        world = nullptr;
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(root);
    return rc;
}
