// Saving and loading a book of 2000 orders, against writing and reading the same bytes as one
// plain file in the same run. The counter "ratio" is (order file) / (plain file); the plain write
// is fsynced too, so the ratio shows what formatting, parsing and the atomic replace add.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "testsupport/temp_dir.h"
#include "bench/ratio_lines.h"
#include "protocol/order_file.h"

namespace {

using namespace zelvo::protocol;
using Clock = std::chrono::steady_clock;

constexpr int kToday = 20261214;
constexpr int kOrders = 2000;

std::string numbered(const char* prefix, int n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

OrderFileContents book() {
    OrderFileContents c;
    c.date = kToday;
    c.countActions = kOrders;
    for (int i = 0; i < kOrders; ++i) {
        NewOrderFields f{numbered("TICK", i % 50), numbered("00-22-", 1000 + i % 7), 1 + i % 2,
                         10 + i, 100.25f + static_cast<float>(i) / 8, 0.0f, kToday, 90000 + i, i % 3 == 0 ? -1 : 0};
        zelvoOrder o = makeNewOrder(f, 2 * (i + 1), kToday);
        o.setText(orderBit::ordId, std::to_string(500000 + i));
        o.setText(orderBit::ordId2, numbered("B", i));
        o.setText(orderBit::instrumentId, numbered("PL00000", i % 50));
        o.setText(orderBit::txnTime, "20261214-09:30:05");
        o.status = 1;
        o.present |= orderBit::status;
        c.orders.push_back(std::move(o));
    }
    for (int i = 0; i < 50; ++i) {
        c.tickers.push_back({numbered("TICK", i), 93000, 1, 0, 300, kToday});
    }
    return c;
}

using Folder = zelvo::test::TempDir;

void writePlain(const std::filesystem::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
        std::abort();
    }
    ::close(fd);
}

std::string readPlain(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Our step's time against the plain file's, added up over the iterations.
struct RatioTimes {
    double ours = 0;
    double baseline = 0;

    // t0..t1 timed our step, t1..t2 the plain file's; only ours is the iteration's time.
    void add(benchmark::State& state, Clock::time_point t0, Clock::time_point t1, Clock::time_point t2) {
        state.SetIterationTime(seconds(t1 - t0));
        ours += seconds(t1 - t0);
        baseline += seconds(t2 - t1);
    }

    void report(benchmark::State& state, std::size_t bytes) const {
        state.counters["baseline_ms"] = benchmark::Counter(baseline * 1e3 / static_cast<double>(state.iterations()));
        state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    }
};

void BM_SaveOrderFile(benchmark::State& state) {
    const Folder folder;
    const OrderFileContents contents = book();
    const std::string bytes = formatOrderFile(contents);
    RatioTimes times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const OrderFileSave save = saveOrderFile(folder.path() / kOrderFileName, contents);
        const auto t1 = Clock::now();
        writePlain(folder.path() / "plain.txt", bytes);
        const auto t2 = Clock::now();
        if (!save.ok) {
            state.SkipWithError(save.error.c_str());
            break;
        }
        times.add(state, t0, t1, t2);
    }
    times.report(state, bytes.size());
}
BENCHMARK(BM_SaveOrderFile)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadOrderFile(benchmark::State& state) {
    const Folder folder;
    const OrderFileContents contents = book();
    const std::string bytes = formatOrderFile(contents);
    if (!saveOrderFile(folder.path() / kOrderFileName, contents).ok) {
        state.SkipWithError("cannot write the order file");
        return;
    }
    writePlain(folder.path() / "plain.txt", bytes);
    RatioTimes times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const OrderFileLoad load = loadOrderFile(folder.path() / kOrderFileName, kToday);
        const auto t1 = Clock::now();
        const std::string plain = readPlain(folder.path() / "plain.txt");
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plain.data());
        if (load.contents.orders.size() != static_cast<std::size_t>(kOrders)) {
            state.SkipWithError("the book did not load whole");
            break;
        }
        times.add(state, t0, t1, t2);
    }
    times.report(state, bytes.size());
}
BENCHMARK(BM_LoadOrderFile)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWithRatioLines(argc, argv); }
