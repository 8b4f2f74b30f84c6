// The order file "orders_list.txt" as the library pays for it, against the plain file work of the
// same bytes in the same run; "ratio" is library / baseline. Each runs with 100, 1000, 2000 and
// 5000 orders in the book, so the times show how the cost of one save or load grows.
//
// BM_SaveOrderFile: OrderBook::save of the book (the file formatted, written to a temporary
//   file, fsynced and renamed, ACTIONS queued), against writing the same bytes to a temporary
//   file, fsync, rename over the target and fsync of the folder.
// BM_LoadOrderFile: the book's load as kivInit pays it (the book reset and loaded under the state
//   lock at log level 2, its ORDER lines queued for the panel), against reading and parsing the
//   same file (protocol::loadOrderFile); read_us is reading its bytes alone.
// Both with the fake panel connected, which takes the lines the library queues.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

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
// folder.
void replacePlainly(const std::filesystem::path& target, const std::string& bytes) {
    const std::filesystem::path temporary = target.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
        bench::setupFailed("the plain write failed");
    ::close(fd);
    if (::rename(temporary.c_str(), target.c_str()) != 0) bench::setupFailed("the plain rename failed");
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) bench::setupFailed("the folder fsync failed");
    ::close(dir);
}

void BM_SaveOrderFile(benchmark::State& state) {
    const auto orders = static_cast<std::size_t>(state.range(0));
    FileWorld world(orders);
    const std::filesystem::path plain = world.folder.path() / "plain.txt";
    bench::RatioTimes times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int saved = world.plugin.book.save();
        const auto t1 = Clock::now();
        replacePlainly(plain, world.bytes);
        const auto t2 = Clock::now();
        if (saved != static_cast<int>(orders)) {
            state.SkipWithError("the save failed");
            break;
        }
        times.add(state, bench::seconds(t1 - t0), bench::seconds(t2 - t1));
    }
    times.report(state, "plain_us");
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
