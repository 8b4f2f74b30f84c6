#pragma once
// The host's own AFL functions that the library calls by name through callAfl: the chart's
// name, interval, last bar's date and time, chart ID and status, LastValue and _TRACE.
#include <string_view>

#include "platform/clock.h"
#include "protocol/host_abi.h"
#include "standins/host/chart_context.h"

namespace zelvo::host {

// What a host function has to say besides its answer.
class HostNotices {
public:
    virtual ~HostNotices() = default;
    virtual void trace(std::string_view text) = 0;    // _TRACE output
    virtual void warning(std::string_view text) = 0;  // a call the host cannot answer properly
};

// Answers `name` (without regard to case, as AFL names go) for a formula on `chart`:
//   Name            text: the chart's ticker (valid until the thread's chart changes)
//   Interval        number: the bar interval in seconds (its format argument is not looked at)
//   DateNum         number: the last bar's date as (year - 1900) * 10000 + month * 100 + day
//   TimeNum         number: the last bar's time HHMMSS
//   LastValue       its first argument as it came (the host has no arrays)
//   GetChartID      number: the chart's ID
//   Status          number, for the text "action": the chart's action (1 indicator),
//                   for "stocknum": 0 (a chart shows one symbol)
//   _TRACE          prints its text argument; number 0
// Unset dates and times are the clock's. Anything else is warned about and answered 0.
abi::AflValue callHostFunction(std::string_view name, int argCount, const abi::AflValue* args,
                               const ChartContext& chart, platform::Clock& clock,
                               HostNotices& notices);

abi::AflValue aflNumber(float value);
abi::AflValue aflText(const char* text);
// The text pointer of a value, read as a copy: in the packed record it sits unaligned.
inline const char* aflTextOf(const abi::AflValue& value) { return value.value.text; }

}  // namespace zelvo::host
