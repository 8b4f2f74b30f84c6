#pragma once
// The chart a formula thread runs on, as the host answers it to the library's chart questions.
#include <optional>
#include <string>

namespace zelvo::host {

struct ChartContext {
    std::string ticker;       // empty: no chart named yet
    int interval = 60;        // bar interval in seconds
    std::optional<int> date;  // YYYYMMDD of the last bar; unset: today, from the host's clock
    std::optional<int> time;  // HHMMSS of the last bar; unset: now, from the host's clock
    int chartID = 0;          // 0: no chart window
    int action = 1;           // Status("action"): 1 the formula runs as a chart's indicator
};

// AFL's DateNum of a date YYYYMMDD: (year - 1900) * 10000 + month * 100 + day.
constexpr int aflDateNum(int yyyymmdd) { return yyyymmdd - 19000000; }

}  // namespace zelvo::host
