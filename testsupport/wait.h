#pragma once
// The tests' one bounded wait: a condition looked at again and again until it holds or the limit
// of real time has gone. Bounds are generous, since the machine may be busy; a test that waits
// for something never sleeps blindly instead.
#include <chrono>
#include <thread>

namespace zelvo::test {

inline constexpr std::chrono::milliseconds kWaitLimit{20000};

// True once `condition` holds, false when `limit` passed first; looks every `step`.
template <class Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds limit = kWaitLimit,
               std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace zelvo::test
