#pragma once
// The benchmarks' main: Google Benchmark's usual table, then one plain line per benchmark that
// reports a "ratio" counter (its time against the baseline measured in the same run), so the
// ratio can be read at a glance and by scripts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace zelvo::bench {

class RatioLines : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) ratios.emplace_back(run.benchmark_name(), ratio->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<std::pair<std::string, double>> ratios;
};

// Runs the benchmarks the command line selects and prints "<name> ratio against its baseline:
// <value>" for each; 1 when none reported a ratio.
inline int runWithRatioLines(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioLines reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [name, value] : reporter.ratios)
        std::printf("%s ratio against its baseline: %.3f\n", name.c_str(), value);
    return reporter.ratios.empty() ? 1 : 0;
}

}  // namespace zelvo::bench
