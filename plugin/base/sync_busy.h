#pragma once
// syncBusy (lock 2): one synchronous order request at a time. A request that finds it taken is
// refused at once, never made to wait, so it is a flag taken in one atomic step rather than a
// mutex; others may look at it without taking it (the guard skips its status question while it
// is held).
#include <atomic>

namespace zelvo {

class SyncBusy {
public:
    // Takes the flag when it is free: test and set are one step, so of two threads that come at
    // once only one gets it. Usable with std::unique_lock and std::try_to_lock.
    bool try_lock() { return !held_.exchange(true, std::memory_order_acquire); }
    void unlock() { held_.store(false, std::memory_order_release); }
    // A look only: taking nothing, it can never make a request fail.
    bool held() const { return held_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> held_{false};
};

}  // namespace zelvo
