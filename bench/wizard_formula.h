#pragma once
// The 20,000-line formula the wizard's benchmarks work on, and how they report against their
// baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace zelvo::bench {

inline constexpr int kLines = 20000;

// A formula of kLines lines: comments of both kinds, strings (some holding "//"), user functions,
// if blocks, a few hundred ApplyStop and PlotShapes calls with '*' and '/' in their arguments,
// names of every tag, a variable named cena, and the Buy and Sell assignments at the end.
inline std::string formula() {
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

inline int countLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// The counters of a run: seconds spent on the work and on the baseline over all iterations.
inline void reportAgainstBaseline(benchmark::State& state, double ours, double baseline, std::size_t bytes) {
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = benchmark::Counter(ours * 1e3 / n);
    state.counters["baseline_us"] = benchmark::Counter(baseline * 1e6 / n);
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace zelvo::bench
