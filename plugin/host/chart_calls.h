#pragma once
// What the host's chart tells the calling formula thread: ticker, interval, bar date and time,
// chart ID.
//
// The host answers on the thread that calls it, so each answer belongs to its caller: every
// function returns a value of its own and keeps nothing between calls. Never call the host
// functions while holding the state lock (they call into the host).
#include <cstdint>
#include <string>

namespace zelvo {

class HostSite;
class Log;

constexpr std::size_t kChartTickerLimit = 10;  // bytes of the chart's name that make its ticker

class ChartCalls {
public:
    ChartCalls(const HostSite& host, Log& log) : host_(host), log_(log) {}

    // Name(): its first 10 bytes, upper-cased; empty when the host gives no text or the name is
    // not a valid ticker.
    std::string chartTicker() const;
    // Interval(0), truncated: the chart's bar interval in seconds (0 without an answer).
    std::int32_t chartInterval() const;
    // LastValue(DateNum(), 1) truncated, plus 19000000: the last bar's date YYYYMMDD.
    std::int32_t barDate() const;
    // LastValue(TimeNum(), 1) truncated: the last bar's time HHMMSS.
    std::int32_t barTime() const;
    // GetChartID() truncated while Status("action") answers 1 or 3; otherwise 0 (and
    // GetChartID is not called).
    std::int32_t currentChartID() const;

private:
    const HostSite& host_;
    Log& log_;
};

}  // namespace zelvo
