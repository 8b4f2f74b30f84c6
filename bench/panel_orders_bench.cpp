// The panel's handling of 2000 ORDER lines as the library writes them (500 orders reported four
// times each: accepted, partly filled, modified, executed), against reading and matching the same
// bytes only (CommandLineReader + matchCommandLine) in the same run.
// BM_PanelOrdersCore: the command dispatcher, the handlers and their models (order list, order
// box, log memo, the selection's work).
// BM_PanelOrdersView: the real main window under an offscreen QApplication: the bytes sent to
// its command server over loopback, events processed until every line is answered, the order box
// and the log memo show the last report and the repaints are done.
// Counters: "ratio" (panel / baseline), "lines_per_s" (ORDER lines a second through the panel),
// "baseline_us" (one baseline pass).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTcpSocket>
#include <QTextBlock>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "bench/panel_bench_support.h"
#include "bench/window_bench_main.h"
#include "common/message_boxes.h"
#include "panel/core/command_dispatcher.h"
#include "panel/core/log_memo.h"
#include "panel/core/order_box_actions.h"
#include "panel/core/panel_commands.h"
#include "panel/core/panel_core.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "panel/core/sound_player.h"
#include "panel/ui/main_window.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/command_reader.h"
#include "protocol/zelvo_order.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace zelvo;
using Clock = std::chrono::steady_clock;

constexpr int kOrders = 500;
constexpr int kReports = 4;
constexpr int kLines = kOrders * kReports;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The 2000 lines framed as the library frames them, each order's reports a round apart.
std::string orderLines() {
    std::string bytes;
    for (int round = 0; round < kReports; ++round)
        for (int order = 0; order < kOrders; ++order)
            bytes += protocol::frameCommandLine(protocol::orderCommandText(bench::orderReport(order, round)));
    return bytes;
}

// Reading and matching the bytes, nothing else.
std::size_t baseline(const std::string& bytes) {
    protocol::CommandLineReader reader;
    reader.feed(bytes);
    std::size_t params = 0;
    while (const std::optional<std::string> line = reader.nextLine())
        params += protocol::matchCommandLine(*line).params.size();
    return params;
}


void report(benchmark::State& state, double panel, double base) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = base > 0 ? panel / base : 0;
    state.counters["lines_per_s"] = panel > 0 ? kLines * n / panel : 0;
    state.counters["baseline_us"] = base * 1e6 / n;
}

void BM_PanelOrdersCore(benchmark::State& state) {
    const std::string bytes = orderLines();
    double panel = 0;
    double base = 0;
    for (auto _ : state) {
        panel::PanelSettings settings;
        panel::LogMemo memo{settings};
        platform::ManualClock clock{1000, {2026, 12, 14, 9, 30, 0}};
        panel::RecordingSoundPlayer player;
        panel::PanelState panelState{clock, player};
        panel::OrderBoxActions actions{
            panelState, [](std::string_view) {}, [](std::chrono::milliseconds, std::function<void()>) {}};
        panel::CommandHooks hooks;
        hooks.followSelection = [&] { actions.followSelection(); };
        panel::PanelCommands commands{memo, settings, panelState, hooks};
        std::size_t replies = 0;
        panel::CommandDispatcher dispatcher{commands.table(), [&](std::string_view) { ++replies; }};

        const auto t0 = Clock::now();
        dispatcher.feed(bytes);
        const auto t1 = Clock::now();
        const std::size_t params = baseline(bytes);
        const auto t2 = Clock::now();

        benchmark::DoNotOptimize(params);
        if (replies != kLines || panelState.orders.count() != kOrders) {
            state.SkipWithError("the lines were not all handled");
            break;
        }
        state.SetIterationTime(seconds(t1 - t0));
        panel += seconds(t1 - t0);
        base += seconds(t2 - t1);
    }
    report(state, panel, base);
}
BENCHMARK(BM_PanelOrdersCore)->UseManualTime()->Unit(benchmark::kMillisecond);


void BM_PanelOrdersView(benchmark::State& state) {
    const std::string bytes = orderLines();
    const QString lastText =
        QString::fromStdString(panel::orderItemText(bench::orderReport(kOrders - 1, kReports - 1)));
    bench::PanelFolder folder;
    common::RecordingMessageBoxes boxes;
    panel::PanelSettings settings;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 30, 0}};
    panel::RecordingSoundPlayer player;
    double panel = 0;
    double base = 0;
    for (auto _ : state) {
        auto core = std::make_unique<panel::PanelCore>(panel::PanelCore::Modules{settings, clock, player});
        auto window = std::make_unique<panel::MainWindow>(*core, boxes);
        window->show();
        auto* orderBox = window->findChild<QComboBox*>(QStringLiteral("cmbOrder"));
        auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QTcpSocket library;
        bench::ReplyCounter replies;
        QObject::connect(&library, &QTcpSocket::readyRead, [&] { replies.take(library.readAll()); });
        library.connectToHost(QStringLiteral("127.0.0.1"), core->port());
        // the greeting
        if (!bench::pumpUntil([&] { return replies.count() >= 1; })) {
            state.SkipWithError("the panel did not greet");
            break;
        }

        const auto t0 = Clock::now();
        library.write(bytes.data(), static_cast<qint64>(bytes.size()));
        const bool done = bench::pumpUntil([&] {
            return replies.count() >= 1 + kLines && orderBox->count() == kOrders && orderBox->itemText(0) == lastText &&
                   memo->document()->firstBlock().text() == QString::fromStdString(core->memo().lines().front());
        });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const auto t1 = Clock::now();
        const std::size_t params = baseline(bytes);
        const auto t2 = Clock::now();

        benchmark::DoNotOptimize(params);
        if (!done) {
            state.SkipWithError("the panel did not show every report");
            break;
        }
        state.SetIterationTime(seconds(t1 - t0));
        panel += seconds(t1 - t0);
        base += seconds(t2 - t1);
        library.disconnectFromHost();
    }
    report(state, panel, base);
}
BENCHMARK(BM_PanelOrdersView)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWindowBenchmarks(argc, argv); }
