#pragma once
// The requests that keep the trading application reporting on the registered tickers: the
// trading-session states (TrdgSesStat notifications) and market data for every ticker.
//
// Each is one synchronous exchange (the transport's exchange lock keeps it apart from every
// other); none takes syncBusy or waits for the pacing of order actions, and their answers are
// not read. A request that gets no answer only fails: the session goes on.
#include <atomic>
#include <cstdint>
#include <string>

namespace zelvo {

class FixmlTransport;
class InstrumentList;
class Log;
class ModuleState;

class Subscriptions {
public:
    Subscriptions(ModuleState& state, Log& log, InstrumentList& instruments, FixmlTransport& transport)
        : state_(state), log_(log), instruments_(instruments), transport_(transport) {}

    // Subscribes to the session states: 0, -3 (no socket) or -6 (no answer).
    int requestSessions();
    // Cancels every market-data subscription: 0, -3 or -6.
    int marketDataRequest();
    // Subscribes every registered ticker in registration order in one request: 0, -3, -6, or
    // -6 at once when no ticker is registered, -46 when the request cannot be built.
    int subscribeAll();

    // When the number of registered tickers differs from the number subscribed by the last
    // successful renewal: requestSessions, marketDataRequest and, when that answered, subscribeAll;
    // when both answered, the tickers subscribed count as the new number. true when a renewal ran.
    bool renewWhenTickersChanged();
    int subscribedCount() const { return subscribedCount_.load(); }
    // The instrument list was replaced: the next kivSessionStat renews whatever the number.
    void forgetRenewal() { subscribedCount_.store(0); }

private:
    // Takes the next request number (shared by every request here, 0 at load).
    std::int32_t nextReqId() { return reqId_.fetch_add(1); }
    int subscribeAll(int* subscribed);
    // One exchange whose answer is dropped: 0, -3 or -6 with `noAnswerText` logged.
    int exchange(const std::string& request, const char* noAnswerText);

    ModuleState& state_;
    Log& log_;
    InstrumentList& instruments_;
    FixmlTransport& transport_;
    std::atomic<std::int32_t> reqId_{0};
    std::atomic<int> subscribedCount_{0};
};

}  // namespace zelvo
