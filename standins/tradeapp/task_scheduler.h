#pragma once
// One thread that runs delayed and periodic tasks of the simulator in due order (tasks due at
// the same moment run in the order they were given). Stopping drops what has not run yet.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace zelvo::tradeapp {

class TaskScheduler {
public:
    using Task = std::function<void()>;

    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    void start();
    void stop();  // waits for a running task, then joins

    void runAfter(std::chrono::milliseconds delay, Task task);
    // Runs `task` every `period` (the first time after one period).
    void runEvery(std::chrono::milliseconds period, Task task);

private:
    using Clock = std::chrono::steady_clock;
    void loop();
    void repeat(std::chrono::milliseconds period, std::shared_ptr<Task> task);

    std::mutex mutex_;  // leaf lock: held only around the queue, never while a task runs
    std::condition_variable wake_;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Task> queue_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zelvo::tradeapp
