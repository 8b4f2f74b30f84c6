#pragma once
// Spacing of order actions: at least `interval` milliseconds between two paced actions.
#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace zelvo {

class ActionPacer {
public:
    static constexpr double kDefaultIntervalMs = 1250.0;  // 8 actions per 10 s

    // Waits (on `clock`) until at least the interval has passed since the last paced action,
    // then counts this one. The first action never waits.
    void pace(platform::Clock& clock);

    void setIntervalMs(double ms) { interval_.store(ms); }
    double intervalMs() const { return interval_.load(); }

private:
    // Callers run one at a time (inside syncBusy); the atomics only keep readers on other threads
    // from seeing torn values.
    std::atomic<double> interval_{kDefaultIntervalMs};
    std::atomic<bool> paced_{false};
    std::atomic<std::uint32_t> lastTick_{0};
};

}  // namespace zelvo
