// Showing a generated 20,000-line formula in the wizard's editor, every character in its colour
// and style, against showing the same text plain in the same editor, in the same run.
// Counters: "ratio" (coloured / plain), "run_ms" (one coloured showing), "baseline_us".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/window_bench_main.h"
#include "bench/wizard_formula.h"
#include "wizard/core/afl_document.h"
#include "wizard/core/colouring.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/ui/rich_edit.h"

namespace {

using namespace zelvo::wizard;
using namespace zelvo::bench;
using Clock = std::chrono::steady_clock;

void BM_EditorShowsFormula(benchmark::State& state) {
    AflDocument doc(formula());
    WizardLists lists;
    colourEditor(doc, lists);
    const QString plain = QString::fromStdString(doc.text()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ui::RichEdit editor;
    editor.setFormulaLook();
    editor.resize(860, 400);
    editor.show();
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        editor.showDocument(doc);
        QApplication::processEvents();
        const auto t1 = Clock::now();
        editor.setPlainText(plain);
        QApplication::processEvents();
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ours += std::chrono::duration<double>(t1 - t0).count();
        baseline += std::chrono::duration<double>(t2 - t1).count();
    }
    reportAgainstBaseline(state, ours, baseline, doc.text().size());
}
BENCHMARK(BM_EditorShowsFormula)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWindowBenchmarks(argc, argv); }
