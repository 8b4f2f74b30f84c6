/*
 * Keeps every received request in arrival order under one mutex, and wakes waiters through a
 * condition variable on each add. all copies the whole list out. waitFor keeps scanning only the
 * entries added since its last look, until one matches or the fixed deadline passes.
 */
#include "standins/tradeapp/request_log.h"

namespace zelvo::tradeapp {

void RequestLog::add(SimPort port, std::string text) {
    {
        std::lock_guard lock(mutex_);
        // The index is the size before the push, so it always equals the entry's position in the
        // vector.
        requests_.push_back({requests_.size(), port, std::move(text), std::chrono::steady_clock::now()});
    }
    // Notifies after the lock is released, so woken waiters do not block on it at once.
    changed_.notify_all();
}

std::vector<RecordedRequest> RequestLog::all() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t RequestLog::size() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::optional<RecordedRequest> RequestLog::waitFor(const Predicate& match, std::chrono::milliseconds timeout,
                                                   std::size_t fromIndex) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    std::size_t next = fromIndex;
    for (;;) {
        for (; next < requests_.size(); ++next) {
            if (match(requests_[next])) return requests_[next];
        }
        // A spurious wakeup just loops to scan again. On timeout one last scan catches a request
        // added while the deadline was passing.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            for (; next < requests_.size(); ++next) {
                if (match(requests_[next])) return requests_[next];
            }
            return std::nullopt;
        }
    }
}

}  // namespace zelvo::tradeapp
