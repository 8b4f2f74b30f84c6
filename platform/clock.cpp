/*
 * Implements the Clock interface twice. SystemClock is one process-wide instance behind
 * systemClock(); it reads the steady clock and the local time zone, and it really sleeps.
 * ManualClock keeps a tick, a wall time and the total slept under one mutex, so tests can move the
 * tick and the wall time together.
 */
#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace zelvo::platform {
namespace {

LocalTime fromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

class SystemClock final : public Clock {
public:
    std::uint32_t tickMs() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        // Truncating to 32 bits gives the wrapping tick the interface promises.
        return static_cast<std::uint32_t>(ms.count());
    }
    LocalTime localNow() override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return fromTm(tm);
    }
    void sleepMs(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

}  // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

ManualClock::ManualClock(std::uint32_t startTick, LocalTime start) : tick_(startTick) {
    setLocal(start);
}

std::uint32_t ManualClock::tickMs() {
    std::lock_guard lock(mutex_);
    return tick_;
}

LocalTime ManualClock::localNow() {
    std::lock_guard lock(mutex_);
    auto days = std::chrono::floor<std::chrono::days>(wall_);
    std::chrono::year_month_day ymd{days};
    std::chrono::hh_mm_ss hms{wall_ - days};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count())};
}

// It advances before taking the lock, since advanceMs locks the same non-recursive mutex itself.
void ManualClock::sleepMs(std::uint32_t ms) {
    advanceMs(ms);
    std::lock_guard lock(mutex_);
    slept_ += ms;
}

void ManualClock::advanceMs(std::uint32_t ms) {
    std::lock_guard lock(mutex_);
    std::uint32_t before = tick_;
    // Example: a tick of 1999 advanced by 2 becomes 2001 and crosses one second boundary, so the
    // wall time gains one second. A tick of 1000 advanced by 999 becomes 1999 and gains none.
    tick_ += ms;
    // the wall clock moves by whole seconds crossed by the tick
    wall_ += std::chrono::seconds(tick_ / 1000 - before / 1000 + (tick_ < before ? 4294967u : 0u));
}

void ManualClock::setLocal(const LocalTime& t) {
    std::lock_guard lock(mutex_);
    using namespace std::chrono;
    sys_days d = year{t.year} / month{unsigned(t.month)} / day{unsigned(t.day)};
    wall_ = d + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

std::uint64_t ManualClock::totalSleptMs() const {
    std::lock_guard lock(mutex_);
    return slept_;
}

}  // namespace zelvo::platform
