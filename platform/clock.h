#pragma once
// Time as the system sees it: a wrapping millisecond tick, the local wall clock and sleeping.
// Everything that waits or stamps goes through a Clock so tests can run time forward.
#include <chrono>
#include <cstdint>
#include <mutex>

namespace zelvo::platform {

struct LocalTime {
    int year = 0;    // e.g. 2026
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dateNumber() const { return year * 10000 + month * 100 + day; }   // YYYYMMDD
    int timeNumber() const { return hour * 10000 + minute * 100 + second; }  // HHMMSS
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like a system tick count.
    virtual std::uint32_t tickMs() = 0;
    virtual LocalTime localNow() = 0;
    virtual void sleepMs(std::uint32_t ms) = 0;
};

// The real clock (steady tick, local time zone, real sleep).
Clock& systemClock();

// A clock for tests: time stands still until advanced; sleeping advances it at once.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t startTick = 1000, LocalTime start = {2026, 12, 14, 9, 0, 0});
    std::uint32_t tickMs() override;
    LocalTime localNow() override;
    void sleepMs(std::uint32_t ms) override;

    void advanceMs(std::uint32_t ms);
    void setLocal(const LocalTime& t);  // sets the wall clock; the tick keeps running
    std::uint64_t totalSleptMs() const;

private:
    mutable std::mutex mutex_;
    std::uint32_t tick_;
    std::chrono::sys_seconds wall_;
    std::uint64_t slept_ = 0;
};

}  // namespace zelvo::platform
