// The wizard's work on a 20,000-line formula, against one plain pass over the same text counting
// its lines, in the same run.
// BM_WizardAnalysis: colouring the source, the search for the library's calls, the renames,
// cutting the calls of the remove list (PlotShapes in it, as when the signals are shown), colouring
// again and finding the insertion point.
// BM_WizardGeneration: what loading and generating cost the user: colouring the source and the
// check's search for the library's calls, then the whole generation with its three colourings.
// Counters: "ratio" (work / line count), "run_ms" (one run), "cut" (calls cut per run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/ratio_lines.h"
#include "bench/wizard_formula.h"
#include "wizard/core/afl_document.h"
#include "wizard/core/call_search.h"
#include "wizard/core/colouring.h"
#include "wizard/core/generation.h"
#include "wizard/core/insert_point.h"
#include "wizard/core/renames.h"
#include "wizard/core/wizard_lists.h"

namespace {

using namespace zelvo::wizard;
using namespace zelvo::bench;
using Clock = std::chrono::steady_clock;

void BM_WizardAnalysis(benchmark::State& state) {
    const std::string source = formula();
    double ours = 0;
    double baseline = 0;
    int cut = 0;
    for (auto _ : state) {
        WizardLists lists;
        lists.buildRenameList(true);
        lists.buildRemoveList().push_back("PlotShapes");
        AflDocument doc(source);

        const auto t0 = Clock::now();
        colourEditor(doc, lists);
        findPluginCalls(doc, lists);
        resolveRenames(doc, lists);
        cut = removeAllCalls(doc, lists);
        colourEditor(doc, lists);
        const int point = findInsertPoint(doc);
        const auto t1 = Clock::now();
        const int lines = countLines(source);
        const auto t2 = Clock::now();

        benchmark::DoNotOptimize(point);
        benchmark::DoNotOptimize(lines);
        if (point < 0) {
            state.SkipWithError("no insertion point found");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ours += std::chrono::duration<double>(t1 - t0).count();
        baseline += std::chrono::duration<double>(t2 - t1).count();
    }
    reportAgainstBaseline(state, ours, baseline, source.size());
    state.counters["cut"] = benchmark::Counter(cut);
}
BENCHMARK(BM_WizardAnalysis)->UseManualTime()->Unit(benchmark::kMillisecond);

// Answers that write every kind of block: comments, a given ticker and account, refresh,
// reverse-only, one order per candle, a deviation limit with an activation limit, signals shown.
AflSettings everyBlock() {
    AflSettings s;
    s.withComments = 1;
    s.tickerMode = 1;
    s.tickerText = "KGHM";
    s.accountMode = 1;
    s.accountText = "00-22-123456";
    s.showSignals = 1;
    s.refreshSeconds = 5;
    s.reverseOnly = 1;
    s.oneOrderPerBar = 1;
    s.intervalKind = 1;
    s.intervalValue = 15;
    s.positionCount = 50;
    s.orderKind = 2;
    s.limitValue = 1.5;
    s.activationMode = 1;
    s.activationValue = 1;
    return s;
}

void BM_WizardGeneration(benchmark::State& state) {
    const std::string source = formula();
    const AflSettings settings = everyBlock();
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        WizardLists lists;
        lists.buildRenameList(true);

        const auto t0 = Clock::now();
        AflDocument loaded(source);
        colourEditor(loaded, lists);
        findPluginCalls(loaded, lists);
        const Generation g = generateFormula(loaded.text(), settings, true, "14.03.2026", lists);
        const auto t1 = Clock::now();
        const int lines = countLines(source);
        const auto t2 = Clock::now();

        benchmark::DoNotOptimize(lines);
        if (!g.succeeded()) {
            state.SkipWithError("the formula was not generated");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ours += std::chrono::duration<double>(t1 - t0).count();
        baseline += std::chrono::duration<double>(t2 - t1).count();
    }
    reportAgainstBaseline(state, ours, baseline, source.size());
}
BENCHMARK(BM_WizardGeneration)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zelvo::bench::runWithRatioLines(argc, argv); }
