#pragma once
// Login, logout, the link state and the notifications of the trading application.
//
// login and logout run under the session lock (lock 1): the forms without a lock take it, the
// forms with a SessionLock are for callers that already hold it (the start path). The guard
// thread and the notification reader never take it.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/fixml/client_filters.h"
#include "plugin/fixml/fixml_login.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/fixml/link_events.h"

namespace zelvo {

class AccountStatements;
class ExecutionReports;
class InstrumentList;
class Log;
class ModuleState;
class PanelLines;

// What dispatchFixml made of a message.
enum class Dispatched {
    Ignored,          // nothing it acts on
    Connected,        // UserStat 1
    LinkLost,         // UserStat 2
    SessionReport,    // UserStat 6
    Statement,
    ExecutionReport,
    TradingSession,
    LinkQuality,
    BusinessReject,
};

class FixmlSession : public LinkEvents {
public:
    static constexpr std::uint32_t kGuardPassMs = 10007;

    // Pushed execution reports and the guard's day check go to `orders`; statements to
    // `accounts`; trading-session states to `instruments`.
    FixmlSession(ModuleState& state, Log& log, PanelLines& panel, FixmlTransport& transport,
                 ExecutionReports& orders, AccountStatements& accounts, InstrumentList& instruments)
        : clientFilters(state),
          state_(state),
          log_(log),
          panel_(panel),
          transport_(transport),
          orders_(orders),
          accounts_(accounts),
          instruments_(instruments) {}

    // Logs in on the synchronous port and starts the notification reader and the guard:
    // 0; -7 port settings unusable; -3 no socket; -4 no answer or the login refused;
    // -2 or -7 the reader could not connect; -9 a thread could not be started.
    int login();
    int login(SessionLock& held);
    // Stops the session (threads, `initialised`) and logs out: 0, -3 or -5. The link state is 2
    // afterwards.
    int logout();
    int logout(SessionLock& held);
    // The library's end: a logout when a login was answered since the last logout, otherwise
    // only the session's threads stop.
    void release();
    // The guard's status question: 0, -3 or -5 (no answer: the session's threads stop).
    int requestStatus();

    // The integer in double quotes right after the first `key` of `text` (1 to 18 characters,
    // leading digits), else `defaultValue`.
    static int quotedInt(std::string_view text, std::string_view key, int defaultValue);

    // Applies a link-state event to statusKIV, logs it when it is news and queues
    // "KIV <state>" for the panel. Each event is one step under the state lock, so the KIV lines
    // follow the order of the changes.
    void setStatus(LinkEvent event) override;
    // A notification of the reader: dispatchFixml. An execution report's save waits for the
    // end of the reader's run, which saves the run's changes once (its ORDER lines go at once).
    void notify(std::string_view text) override { dispatchFixml(text, true); }
    void runEnded() override;

    // Handles one message of the trading application (a notification, or a login or logout
    // answer). Runs on the reader or the caller's thread; takes the state lock where it changes
    // shared state, never across a socket exchange. A report's ORDER line is queued at its
    // change, and the change saved before this returns, unless `deferSave` (runEnded() saves).
    Dispatched dispatchFixml(std::string_view text, bool deferSave = false);

    // The guard thread's body: a pass every kGuardPassMs on the plugin's clock until a stop, the
    // first one kGuardPassMs after `startTick`.
    void guardThread(std::uint32_t startTick);
    // Passes the guard has finished since the library was loaded (tests wait on it).
    std::uint64_t guardPasses() const { return guardPasses_.load(); }

    // The next UserReqID (0 at load), one per login, logout and status question.
    std::int32_t nextUserReqId() { return userReqId_.fetch_add(1); }

    ClientFilters clientFilters;

private:
    // The UserReq text; `forLog` puts asterisks in place of the password.
    static std::string userRequest(int type, std::int32_t id, const FixmlLogin& login, bool forLog);
    bool orderRequestUnderWay();
    void applyExecutionReport(std::string_view text, bool deferSave);
    void applySessionState(std::string_view text);
    void applyLinkQuality(std::string_view text);
    void queueBusinessReject(std::string_view text);

    ModuleState& state_;
    Log& log_;
    PanelLines& panel_;
    FixmlTransport& transport_;
    ExecutionReports& orders_;
    AccountStatements& accounts_;
    InstrumentList& instruments_;
    std::atomic<std::int32_t> userReqId_{0};
    std::atomic<bool> loggedIn_{false};  // a login was answered since the last logout
    std::atomic<std::uint64_t> guardPasses_{0};
    // A report of the reader's current run changed an order whose save waits for runEnded()
    // (the reader thread only: only it defers).
    bool runChanged_ = false;
};

}  // namespace zelvo
