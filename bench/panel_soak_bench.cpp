// A trading day of command lines through the real panel: its program start (every window, on the
// offscreen platform), its command server over loopback, its handlers and its windows, with the
// log memo shown. The lines are mixed as the library sends them on a busy day: mostly LOG, then
// ORDER reports of 500 orders, ERR, ORD, ACC, TCK and KIV. They go in writes of 2000 lines; each
// write is answered line by line before the next, and the windows catch up.
// The first and the last 50000 lines are timed write by write, in processor time of the one thread
// that runs both the panel and its peer, and each span counts its fastest write: the machine's
// other work only ever slows a write down. The first span is the baseline of the same run.
// Counters: "start_lines_per_s", "end_lines_per_s", "ratio" (time per line at the end against the
// start: 1 is flat), "rss_start_MB", "rss_end_MB", "rss_growth_MB" (resident memory after the
// first span, when the day's orders, the memo and the lists are full, and after the last line).
// Lines: ZELVO_SOAK_LINES (default 1000000, at least two spans of 50000).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QTcpSocket>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/panel_bench_support.h"
#include "bench/window_bench_main.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "panel/ui/panel_program.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/command_texts.h"
#include "protocol/zelvo_order.h"

namespace {

using namespace zelvo;

constexpr long kSpan = 50000;  // lines timed at the start and at the end
constexpr long kWrite = 2000;  // lines of one write
constexpr int kOrders = 500;
constexpr const char* kTickers[] = {"KGHM", "PKOBP", "PKNORLEN", "CDPROJEKT", "FW20M26"};
constexpr const char* kAccounts[] = {"00-22-123456", "00-22-654321", "00-44-777777"};

long soakLines() {
    const char* text = std::getenv("ZELVO_SOAK_LINES");
    const long lines = text ? std::atol(text) : 1000000;
    return std::max(lines, 2 * kSpan);
}

// Processor time of this thread so far, in seconds.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double fastest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double residentMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// The n-th line of the day: of every 100, 70 LOG, 10 ORDER, 10 ERR, 5 ORD, 2 ACC, 2 TCK, 1 KIV.
std::string dayLine(long n) {
    const int kind = static_cast<int>(n % 100);
    const std::string number = std::to_string(n);
    if (kind < 70)
        return protocol::cmd::log("[26-12-14 10:15:00]", "Wysłano zlecenie do KIV", "nr " + number);
    if (kind < 80) {
        const long report = n / 100 * 10 + (kind - 70);
        return protocol::orderCommandText(bench::orderReport(static_cast<int>(report % kOrders), static_cast<int>(report / kOrders)));
    }
    if (kind < 90) return protocol::cmd::err("[26-12-14 10:15:00] Odrzucone zlecenie nr " + number) + "Q";
    if (kind < 95) return protocol::cmd::ord(20261214, 101500, "Zlecenie " + number + " przyjęte") + "X";
    if (kind < 97) return protocol::cmd::acc(kAccounts[n % 3], 10000.0 + static_cast<double>(n % 1000), 2500.5, 2);
    if (kind < 99) return protocol::cmd::tck(kTickers[n % 5], static_cast<int>(n % 1000), static_cast<int>(n % 7));
    return protocol::cmd::kiv(4 | 32);
}

// Lines [from, from + count) framed as the library frames them.
std::string dayBytes(long from, long count) {
    std::string bytes;
    for (long n = from; n < from + count; ++n) bytes += protocol::frameCommandLine(dayLine(n));
    return bytes;
}

void BM_PanelSoak(benchmark::State& state) {
    const long lines = soakLines();
    bench::PanelFolder folder;
    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    platform::ManualClock clock{1000, {2026, 12, 14, 10, 15, 0}};
    for (auto _ : state) {
        panel::PanelProgram program(boxes, dialogs, clock);
        if (!program.start()) {
            state.SkipWithError("the panel did not start");
            break;
        }
        program.mainWindow()->findChild<QAction*>(QStringLiteral("mnPakazLogi"))->trigger();
        QTcpSocket library;
        bench::ReplyCounter replies;
        QObject::connect(&library, &QTcpSocket::readyRead, [&] { replies.take(library.readAll()); });
        library.connectToHost(QStringLiteral("127.0.0.1"), program.core()->port());
        std::size_t expected = 1;  // the greeting
        const auto feed = [&](const std::string& bytes, long count) {
            library.write(bytes.data(), static_cast<qint64>(bytes.size()));
            expected += static_cast<std::size_t>(count);
            return bench::pumpUntil([&] { return replies.count() >= expected; });
        };
        std::string names;
        for (const char* ticker : kTickers) names += protocol::frameCommandLine(protocol::cmd::name(ticker));
        if (!feed(names, std::size(kTickers))) {
            state.SkipWithError("the panel did not answer");
            break;
        }
        QCoreApplication::processEvents();

        double rssStart = 0;
        std::vector<double> startWrites;  // seconds a line, each write of the span
        std::vector<double> endWrites;
        bool answered = true;
        for (long from = 0; from < lines && answered; from += kWrite) {
            const long count = std::min(kWrite, lines - from);
            const std::string bytes = dayBytes(from, count);
            const double t0 = threadSeconds();
            answered = feed(bytes, count);
            QCoreApplication::processEvents();  // the windows catch up
            const double perLine = (threadSeconds() - t0) / static_cast<double>(count);
            if (from < kSpan) {
                startWrites.push_back(perLine);
                if (from + count >= kSpan) rssStart = residentMB();
            }
            if (from + count > lines - kSpan) endWrites.push_back(perLine);
        }
        const double rssEnd = residentMB();
        if (!answered) {
            state.SkipWithError("the panel did not answer every line");
            break;
        }
        const double start = fastest(startWrites);
        const double end = fastest(endWrites);
        state.SetIterationTime((start + end) * kSpan);
        state.counters["start_lines_per_s"] = start > 0 ? 1 / start : 0;
        state.counters["end_lines_per_s"] = end > 0 ? 1 / end : 0;
        state.counters["ratio"] = start > 0 ? end / start : 0;
        state.counters["rss_start_MB"] = rssStart;
        state.counters["rss_end_MB"] = rssEnd;
        state.counters["rss_growth_MB"] = rssEnd - rssStart;
        state.counters["lines"] = static_cast<double>(lines);
        library.disconnectFromHost();
    }
}
BENCHMARK(BM_PanelSoak)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWindowBenchmarks(argc, argv); }
