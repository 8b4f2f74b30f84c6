/*
 * Holds the faults the simulated application is told to inject, all guarded by one mutex. These
 * are a queue of one-shot answer faults (delay, drop, garble, hold) matched against request text,
 * switches such as refused login, and a counter of releases. Whoever serves a request calls
 * takeFault and, for a delay or hold, then blocks in waitOutDelay or waitForRelease. Both wait on
 * the condition variable that releaseHeldAnswers and stop notify. Once stop has run, every current
 * and later wait returns false.
 */
#include "standins/tradeapp/fault_controls.h"

namespace zelvo::tradeapp {

// These two switches start from the configuration and can be changed later through their setters.
FaultControls::FaultControls(const SimConfig& config, NotificationChannel& notifications)
    : notifications_(notifications),
      reportsBeforeAnswer_(config.reportsBeforeAnswer),
      withoutOrdId_(config.withoutOrdId) {}

void FaultControls::delayNextAnswer(std::chrono::milliseconds delay, std::string match) {
    std::lock_guard lock(mutex_);
    // Faults queue in the order they are set, and each one is used by one matching request.
    faults_.push_back({AnswerFault::Delay, std::move(match), delay});
}

void FaultControls::dropNextAnswer(std::string match) {
    std::lock_guard lock(mutex_);
    faults_.push_back({AnswerFault::Drop, std::move(match), {}});
}

void FaultControls::garbleNextAnswer(std::string match) {
    std::lock_guard lock(mutex_);
    faults_.push_back({AnswerFault::Garble, std::move(match), {}});
}

void FaultControls::holdNextAnswer(std::string match) {
    std::lock_guard lock(mutex_);
    faults_.push_back({AnswerFault::Hold, std::move(match), {}});
}

void FaultControls::releaseHeldAnswers() {
    {
        std::lock_guard lock(mutex_);
        // A counter rather than a flag lets a waiter tell a release after its snapshot from one
        // before it.
        ++releases_;
    }
    // Notifying after the lock is released lets woken waiters take the mutex at once.
    changed_.notify_all();
}

void FaultControls::setLoginRefused(bool refused) {
    std::lock_guard lock(mutex_);
    loginRefused_ = refused;
}

void FaultControls::setAnswerStatusQuestions(bool answer) {
    std::lock_guard lock(mutex_);
    answerStatus_ = answer;
}

void FaultControls::setReportsBeforeAnswer(bool first) {
    std::lock_guard lock(mutex_);
    reportsBeforeAnswer_ = first;
}

void FaultControls::setWithoutOrdId(bool without) {
    std::lock_guard lock(mutex_);
    withoutOrdId_ = without;
}

// These two forward to the notification channel without taking the mutex.
void FaultControls::closeNotificationConnection() { notifications_.closeConnection(); }

void FaultControls::pushRawBytes(std::string bytes) { notifications_.pushRaw(std::move(bytes)); }

std::optional<FaultControls::PendingFault> FaultControls::takeFault(const std::string& request) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        // The first queued fault whose match is empty or appears in the request wins, so an empty
        // match catches the next request of any kind. Erasing it makes the fault apply once.
        if (it->match.empty() || request.find(it->match) != std::string::npos) {
            PendingFault fault = *it;
            faults_.erase(it);
            return fault;
        }
    }
    return std::nullopt;
}

std::uint64_t FaultControls::releases() const {
    std::lock_guard lock(mutex_);
    return releases_;
}

bool FaultControls::waitOutDelay(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    // wait_for returns true when stopping_ became true, so this returns true when the full delay
    // passed and false when stop cut it short.
    return !changed_.wait_for(lock, delay, [this] { return stopping_; });
}

// releasesBefore must be read from releases() before holding begins. A release that comes between
// holding and the read is otherwise missed, and the wait lasts until the next release or stop.
bool FaultControls::waitForRelease(std::uint64_t releasesBefore) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || releases_ != releasesBefore; });
    // Returns false on stop even if a release also arrived.
    return !stopping_;
}

bool FaultControls::loginRefused() const {
    std::lock_guard lock(mutex_);
    return loginRefused_;
}

bool FaultControls::answerStatusQuestions() const {
    std::lock_guard lock(mutex_);
    return answerStatus_;
}

bool FaultControls::reportsBeforeAnswer() const {
    std::lock_guard lock(mutex_);
    return reportsBeforeAnswer_;
}

bool FaultControls::withoutOrdId() const {
    std::lock_guard lock(mutex_);
    return withoutOrdId_;
}

// Replaces markup characters with '?' in place and keeps the length. It touches no member state,
// so it takes no lock.
void FaultControls::garble(std::string& text) {
    for (char& c : text) {
        if (c == '<' || c == '>' || c == '"' || c == '=') c = '?';
    }
}

void FaultControls::stop() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is never cleared, so once stopped the controls stay stopped.
        stopping_ = true;
    }
    changed_.notify_all();
}

}  // namespace zelvo::tradeapp
