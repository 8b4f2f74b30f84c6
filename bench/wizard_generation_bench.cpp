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
#include "wizard/core/afl_document.h"
#include "wizard/core/call_search.h"
#include "wizard/core/colouring.h"
#include "wizard/core/generation.h"
#include "wizard/core/insert_point.h"
#include "wizard/core/renames.h"
#include "wizard/core/wizard_lists.h"

namespace {

using namespace zelvo::wizard;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 20000;

// A formula of kLines lines: comments of both kinds, strings (some holding "//"), user functions,
// if blocks, a few hundred ApplyStop and PlotShapes calls with '*' and '/' in their arguments,
// names of every tag, a variable named cena, and the Buy and Sell assignments at the end.
std::string formula() {
    const std::string pieces[] = {
        "// section {n}\r\n",
        "function helper{n}(a, b)\r\n{\r\n  local r;\r\n  r = MA(a, b) + EMA(a, b); // smooth\r\n  return r;\r\n}\r\n",
        "if (C > O)\r\n{\r\n  x{n} = helper{n}(C, 5);\r\n  Title = \"up // no comment\";\r\n}\r\n",
        "ApplyStop(stopTypeLoss, stopModePercent, 2*ATR(14), True);\r\n",
        "cena = LastValue(C); Plot(cena, \"cena\", colorRed, styleLine);\r\n",
        "GfxTextOut(\"x\", 1, 2); p = Param(\"p\", 1, 1, 10); AddColumn(C, \"Close\");\r\n",
        "/* note {n}\r\n   spans two lines */ y{n} = StrLen(\"a\") + kivGetError();\r\n",
        "z = Buy_x + BuyPrice; // Sell = 0\r\n",
        "for (i = 0; i < 10; i++) { s = s + i; }\r\n",
        "PlotShapes(IIf(C > O, shapeUpArrow, shapeNone), colorGreen, 0, C/100, -12);\r\n",
        "#include_once \"common.afl\"\r\nt = GetBacktesterObject; // no call\r\n",
        "w = WMA(C, 10) * 2 / 3; v = \"a \\\\ b\";\r\n",
        "q = IIf(Cross(C, MA(C, 50)), 1, 0); // cross\r\n",
        "ParamToggle(\"t\", \"no|yes\"); EnableScript(\"jscript\");\r\n",
    };
    std::string text;
    int lines = 0;
    const std::size_t count = std::size(pieces);
    for (int n = 0; lines < kLines - 3; ++n) {
        const std::size_t which = n % count;
        // The calls to cut in every third round only: a few hundred of each.
        if ((which == 3 || which == 9) && (n / count) % 3 != 0) continue;
        std::string piece = pieces[which];
        for (auto at = piece.find("{n}"); at != std::string::npos; at = piece.find("{n}"))
            piece.replace(at, 3, std::to_string(n));
        for (char c : piece) lines += c == '\n';
        text += piece;
    }
    text += "Buy = Cross(MA(C, 5), MA(C, 20));\r\nSell = Cross(MA(C, 20), MA(C, 5));\r\nPlot(C, \"C\", colorBlack);\r\n";
    return text;
}

int countLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// The counters of a run: seconds spent on the work and on the baseline over all iterations.
void reportAgainstBaseline(benchmark::State& state, double ours, double baseline, std::size_t bytes) {
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = benchmark::Counter(ours * 1e3 / n);
    state.counters["baseline_us"] = benchmark::Counter(baseline * 1e6 / n);
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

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
