#pragma once
// The host's formula threads: each has a number (0 is the script's main thread) and a chart of
// its own, so two formulas running at once never see each other's chart.
#include <string>

#include "standins/host/chart_context.h"

namespace zelvo::host {

struct FormulaThread {
    int number = 0;
    ChartContext chart;
};

// The formula thread the caller runs on, or null on a thread the host did not start as one
// (a thread of the library's own).
FormulaThread* currentFormulaThread();

// Makes the calling thread formula thread `number` (with a fresh chart) while it lives.
class FormulaThreadScope {
public:
    explicit FormulaThreadScope(int number);
    ~FormulaThreadScope();
    FormulaThreadScope(const FormulaThreadScope&) = delete;
    FormulaThreadScope& operator=(const FormulaThreadScope&) = delete;

    FormulaThread& thread() { return thread_; }

private:
    FormulaThread thread_;
    FormulaThread* previous_;
};

// What starts every output line of the calling thread: "" on thread 0, "[N] " on thread N,
// "[?] " on a thread that is no formula thread.
std::string threadLinePrefix();

}  // namespace zelvo::host
