#pragma once
// Every request the simulated application received, in order, for tests to inspect and wait on.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::tradeapp {

enum class SimPort { Sync, Notification };

struct RecordedRequest {
    std::size_t index = 0;  // 0-based position in the log
    SimPort port = SimPort::Sync;
    std::string text;
    std::chrono::steady_clock::time_point at;
};

class RequestLog {
public:
    using Predicate = std::function<bool(const RecordedRequest&)>;

    void add(SimPort port, std::string text);
    std::vector<RecordedRequest> all() const;
    std::size_t size() const;
    // The first request at `fromIndex` or later that matches, waiting up to `timeout` for it.
    std::optional<RecordedRequest> waitFor(const Predicate& match, std::chrono::milliseconds timeout,
                                           std::size_t fromIndex = 0) const;

private:
    mutable std::mutex mutex_;  // leaf lock
    mutable std::condition_variable changed_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace zelvo::tradeapp
