// Execution reports as the trading application pushes them: framed on the notification socket,
// read by the library's reader thread, dispatched into the book, with the fake panel connected
// (log level 2 as it sets it). Each iteration pushes a batch of reports in one write and ends
// when the book shows the batch's last report; the baseline is tinyxml2 parsing the same texts
// in the same run. items_per_second is reports per second; "ratio" is library / parse.
//
// BM_ExecutionReports/orders:2000/changes:0  reports that change nothing (the order already
//   holds what they say); the batch ends with one report that changes an order, to see it end.
// BM_ExecutionReports/orders:2000/changes:1  every report changes its order's status (merge,
//   order file saved, ORDER and SND lines).
// BM_ExecutionReports/orders:{100,1000,5000}/changes:1  the same report as the book grows.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_lines.h"
#include "bench/trading_world.h"
#include "protocol/fixml_frame.h"

namespace {

using namespace zelvo;
using bench::Clock;

struct ReportWorld {
    explicit ReportWorld(std::size_t orders) : date(bench::today()), status(orders, 1) {
        for (const int stat : {1, 2}) {
            const auto report = parseExecRpt(plugin.log, bench::execReport(bench::sampleOrdId(0), stat, date));
            if (!report) bench::setupFailed("the sample report does not parse");
            booked[stat] = report->status;
        }
        plugin.currentDate = date;
        plugin.book.reset();
        plugin.securities.add(bench::kTicker);
        standIns.connectPanel(plugin);
        if (plugin.session.login() != 0) bench::setupFailed("no login");
        if (!standIns.sim->waitForNotificationConnection(1, std::chrono::seconds(20)))
            bench::setupFailed("no notification reader");
        for (auto& o : bench::sampleOrders(plugin, orders, date)) plugin.book.add(std::move(o));
        if (plugin.book.save() != static_cast<int>(orders)) bench::setupFailed("no order file");
    }

    // Pushes the texts in one write and waits until `done` holds.
    template <class Done>
    void handle(const std::vector<std::string>& texts, Done done) {
        std::string bytes;
        for (const auto& t : texts) bytes += protocol::encodeFixmlFrame(t, protocol::FixmlFrameKind::Notification);
        standIns.sim->faults().pushRawBytes(std::move(bytes));
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (Clock::now() > end) bench::setupFailed("the reports were not handled");
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // True once order `k` shows the status of its last report.
    bool shows(std::size_t k) const {
        const auto order = plugin.book.find(bench::sampleOrdId(k));
        return order && order->status == booked[status[k]];
    }

    // The report that flips order `k` between Stat 1 and 2.
    std::string flip(std::size_t k) {
        status[k] = status[k] == 1 ? 2 : 1;
        return bench::execReport(bench::sampleOrdId(k), status[k], date);
    }

    bench::BenchFolder folder;
    bench::StandIns standIns;
    Plugin plugin{PluginConfig{folder.path(), nullptr}};
    int date;
    std::vector<int> status;  // each order's Stat in the last report pushed for it
    int booked[3] = {};       // the book's status of an order after a report Stat=1 and 2
};

double parseSeconds(const std::vector<std::string>& texts) {
    const auto t0 = Clock::now();
    for (const auto& t : texts) {
        tinyxml2::XMLDocument doc;
        doc.Parse(t.data(), t.size());
        benchmark::DoNotOptimize(doc.RootElement());
    }
    return bench::seconds(Clock::now() - t0);
}

void BM_ExecutionReports(benchmark::State& state) {
    const auto orders = static_cast<std::size_t>(state.range(0));
    const bool changes = state.range(1) != 0;
    // a batch of changes takes about a second today (a save each) and stays measurable once
    // saves are cheap
    const std::size_t batch = changes ? 50 : 5000;
    ReportWorld world(orders);
    bench::RatioTimes times;
    std::size_t next = 0;
    for (auto _ : state) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < batch; ++i, ++next) {
            // the lookups land all over the book
            const std::size_t k = (next * 7919) % orders;
            texts.push_back(changes ? world.flip(k) : bench::execReport(bench::sampleOrdId(k), world.status[k], world.date));
        }
        double handled = 0;
        if (changes) {
            const std::size_t last = ((next - 1) * 7919) % orders;
            const auto t0 = Clock::now();
            world.handle(texts, [&] { return world.shows(last); });
            handled = bench::seconds(Clock::now() - t0);
        } else {
            // the end of the batch: a report of an order the book does not hold yet, which it
            // keeps (and saves nothing for)
            const std::size_t kept = world.plugin.book.earlyReportCount();
            if (kept >= OrderBook::kEarlyReportLimit) bench::setupFailed("too many batches");
            texts.push_back(bench::execReport("8" + std::to_string(1000000 + next), 1, world.date));
            const auto t0 = Clock::now();
            world.handle(texts, [&] { return world.plugin.book.earlyReportCount() > kept; });
            handled = bench::seconds(Clock::now() - t0);
        }
        times.add(state, handled, parseSeconds(texts));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    times.report(state, "parse_us");
}
BENCHMARK(BM_ExecutionReports)
    ->ArgNames({"orders", "changes"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->MinTime(0.3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWithRatioLines(argc, argv); }
