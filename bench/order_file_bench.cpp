// The order file "orders_list.txt" as the library pays for it, against the plain file work of the
// same bytes in the same run; "ratio" is library / baseline. Each runs with 100, 1000, 2000 and
// 5000 orders in the book, so the times show how the cost of one save or load grows.
//
// BM_SaveOrderFile: OrderBook::save after one order changed, i.e. what the caller of a save
//   waits for: the snapshot under the state lock (the changed order's line formatted, the cached
//   lines copied), the header and ticker block formatted, the temporary file written and renamed
//   over the target, ACTIONS queued; the data and folder fsync run afterwards on the book's
//   flushing thread. Against the bare durable replace of the same bytes: a temporary file,
//   fsync, rename over the target, fsync of the folder. rename_us: the bare write and rename
//   alone (no fsync), the same steps as the save's; flushed_us: the save and the wait for its
//   background flush, what a fully durable save costs.
// BM_LoadOrderFile: the book's load as kivInit pays it (the book reset and loaded under the state
//   lock at log level 2, its ORDER lines queued for the panel), against reading and parsing the
//   same file (protocol::loadOrderFile); read_us is reading its bytes alone.
// Both with the fake panel connected, which takes the lines the library queues.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/ratio_lines.h"
#include "bench/trading_world.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace zelvo;
using bench::Clock;

struct FileWorld {
    explicit FileWorld(std::size_t orders) : date(bench::today()) {
        plugin.currentDate = date;
        plugin.book.reset();
        plugin.securities.add(bench::kTicker);
        standIns.connectPanel(plugin);
        for (auto& o : bench::sampleOrders(plugin, orders, date)) plugin.book.add(std::move(o));
        if (plugin.book.save() != static_cast<int>(orders)) bench::setupFailed("no order file");
        bytes = readAll(file());
    }
    std::filesystem::path file() const { return plugin.workFile("orders_list.txt"); }

    static std::string readAll(const std::filesystem::path& path) {
        std::string out;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) bench::setupFailed("cannot read the order file");
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return out;
    }

    bench::BenchFolder folder;
    bench::StandIns standIns;
    Plugin plugin{PluginConfig{folder.path(), nullptr}};
    int date;
    std::string bytes;
};

// The bare replace: the bytes into a temporary file, fsync, rename over `target`, fsync of the
// folder; without `durable`, only the write and the rename.
void replacePlainly(const std::filesystem::path& target, const std::string& bytes, bool durable) {
    const std::filesystem::path temporary = target.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        (durable && ::fsync(fd) != 0))
        bench::setupFailed("the plain write failed");
    ::close(fd);
    if (::rename(temporary.c_str(), target.c_str()) != 0) bench::setupFailed("the plain rename failed");
    if (!durable) return;
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) bench::setupFailed("the folder fsync failed");
    ::close(dir);
}

void BM_SaveOrderFile(benchmark::State& state) {
    const auto orders = static_cast<std::size_t>(state.range(0));
    FileWorld world(orders);
    const std::filesystem::path plain = world.folder.path() / "plain.txt";
    const std::string changed = world.plugin.book.snapshot().front().ordId;
    bench::RatioTimes times;
    double renameOnly = 0;
    double flushed = 0;
    int status = 1;
    for (auto _ : state) {
        // one order changes, as between two saves of a trading day; not timed
        status = status == 1 ? 2 : 1;
        world.plugin.book.update(changed, [status](protocol::zelvoOrder& o) { o.status = status; });
        world.plugin.book.waitFlushed();
        const auto t0 = Clock::now();
        const int saved = world.plugin.book.save();
        const auto t1 = Clock::now();
        world.plugin.book.waitFlushed();
        const auto t2 = Clock::now();
        replacePlainly(plain, world.bytes, true);
        const auto t3 = Clock::now();
        replacePlainly(plain, world.bytes, false);
        const auto t4 = Clock::now();
        if (saved != static_cast<int>(orders)) {
            state.SkipWithError("the save failed");
            break;
        }
        times.add(state, bench::seconds(t1 - t0), bench::seconds(t3 - t2));
        flushed += bench::seconds(t2 - t0);
        renameOnly += bench::seconds(t4 - t3);
    }
    times.report(state, "plain_us");
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["rename_us"] = benchmark::Counter(renameOnly * 1e6 / n);
    state.counters["flushed_us"] = benchmark::Counter(flushed * 1e6 / n);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world.bytes.size()));
}
BENCHMARK(BM_SaveOrderFile)
    ->ArgName("orders")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->MinTime(0.1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_LoadOrderFile(benchmark::State& state) {
    const auto orders = static_cast<std::size_t>(state.range(0));
    FileWorld world(orders);
    world.plugin.log.setLevel(2);
    bench::RatioTimes times;
    double read = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int loaded = world.plugin.book.createAndLoad();
        const auto t1 = Clock::now();
        const auto parsed = protocol::loadOrderFile(world.file(), world.date);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(FileWorld::readAll(world.file()).size());
        const auto t3 = Clock::now();
        if (loaded != static_cast<int>(orders) || parsed.contents.orders.size() != orders) {
            state.SkipWithError("the book did not load whole");
            break;
        }
        times.add(state, bench::seconds(t1 - t0), bench::seconds(t2 - t1));
        read += bench::seconds(t3 - t2);
    }
    times.report(state, "read_parse_us");
    state.counters["read_us"] = benchmark::Counter(read * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoadOrderFile)
    ->ArgName("orders")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->MinTime(0.1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWithRatioLines(argc, argv); }
