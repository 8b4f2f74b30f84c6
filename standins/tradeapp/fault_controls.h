#pragma once
// The faults a test lets the stand-in show: answers of the synchronous port delayed, held back,
// garbled or dropped, logins refused, status questions left unanswered, reports written before
// the answer or without OrdID, and on the notification port bytes that are no frame and a
// dropped connection. Every public member is safe to call from any thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standins/tradeapp/notification_channel.h"
#include "standins/tradeapp/sim_config.h"

namespace zelvo::tradeapp {

class FaultControls {
public:
    // What befalls one answer of the synchronous port.
    enum class AnswerFault { Delay, Drop, Garble, Hold };
    struct PendingFault {
        AnswerFault fault;
        std::string match;
        std::chrono::milliseconds delay{0};
    };

    FaultControls(const SimConfig& config, NotificationChannel& notifications);

    // --- faults of the synchronous port; each is used once, by the next request whose text
    // contains `match` (empty: any request)
    void delayNextAnswer(std::chrono::milliseconds delay, std::string match = {});
    void dropNextAnswer(std::string match = {});    // close without answer; the request is not carried out
    void garbleNextAnswer(std::string match = {});  // answer with its markup characters replaced by '?'
    // The answer is held back until releaseHeldAnswers() (or stop); the request is carried out.
    void holdNextAnswer(std::string match = {});
    void releaseHeldAnswers();
    void setLoginRefused(bool refused);             // logins answered UserStat 4
    void setAnswerStatusQuestions(bool answer);     // false: UserReq type 4 closed without answer
    void setReportsBeforeAnswer(bool first);        // as SimConfig::reportsBeforeAnswer
    void setWithoutOrdId(bool without);             // as SimConfig::withoutOrdId

    // --- faults of the notification port
    void closeNotificationConnection();
    void pushRawBytes(std::string bytes);  // exactly these bytes

    // --- what the stand-in asks while it serves
    // The fault set for this request, taken: it befalls no other.
    std::optional<PendingFault> takeFault(const std::string& request);
    // releaseHeldAnswers() calls so far.
    std::uint64_t releases() const;
    // Waits out a delayed answer's delay; false when the stand-in stops meanwhile.
    bool waitOutDelay(std::chrono::milliseconds delay);
    // Waits until releaseHeldAnswers() was called after `releasesBefore` of them; false when the
    // stand-in stops first.
    bool waitForRelease(std::uint64_t releasesBefore);
    bool loginRefused() const;
    bool answerStatusQuestions() const;
    bool reportsBeforeAnswer() const;
    bool withoutOrdId() const;
    // An answer garbled: its markup characters replaced by '?'.
    static void garble(std::string& text);
    // Ends every wait, for good.
    void stop();

private:
    NotificationChannel& notifications_;
    mutable std::mutex mutex_;  // a leaf: nothing else is taken while it is held
    std::condition_variable changed_;
    std::vector<PendingFault> faults_;
    std::uint64_t releases_ = 0;
    bool loginRefused_ = false;
    bool answerStatus_ = true;
    bool reportsBeforeAnswer_;
    bool withoutOrdId_;
    bool stopping_ = false;
};

}  // namespace zelvo::tradeapp
