/*
 * Runs queued tasks on one worker thread in order of due time, with a sequence number breaking
 * ties so tasks due together keep the order they were given. runAfter and stop share the mutex
 * with the loop and wake it through the condition variable. runEvery re-queues its task after each
 * run.
 */
#include "standins/tradeapp/task_scheduler.h"

#include <memory>

namespace zelvo::tradeapp {

TaskScheduler::~TaskScheduler() { stop(); }

void TaskScheduler::start() {
    std::lock_guard lock(mutex_);
    // A second start while the worker exists is ignored, so only one loop ever runs.
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
}

void TaskScheduler::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TaskScheduler::runAfter(std::chrono::milliseconds delay, Task task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Without the sequence number, two tasks due at the same instant would share a map key and
        // the second would not be inserted.
        queue_.emplace(std::make_pair(Clock::now() + delay, sequence_++), std::move(task));
    }
    wake_.notify_all();
}

void TaskScheduler::runEvery(std::chrono::milliseconds period, Task task) {
    repeat(period, std::make_shared<Task>(std::move(task)));
}

void TaskScheduler::repeat(std::chrono::milliseconds period, std::shared_ptr<Task> task) {
    // Each run queues the next one only after the task returns, so the period counts from the end
    // of a run. After stop, runAfter queues nothing, so the repetition ends.
    runAfter(period, [this, period, task] {
        (*task)();
        repeat(period, task);
    });
}

void TaskScheduler::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto due = queue_.begin()->first.first;
        if (Clock::now() < due) {
            // A newly queued earlier task or stop notifies, so the wait ends early and the front
            // is checked again.
            wake_.wait_until(lock, due);
            continue;
        }
        Task task = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        // The lock is released so a running task can call runAfter without deadlocking.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace zelvo::tradeapp
