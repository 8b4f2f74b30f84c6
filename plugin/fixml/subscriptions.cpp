/*
 * Sends the subscription requests through the transport's synchronous exchange and turns each
 * outcome into a return code and the module's last error. Every request takes a new number from
 * the shared counter. Answers are dropped, so only whether one came matters.
 * renewWhenTickersChanged chains the three requests and stores how many tickers the last answered
 * subscription named. The next call compares that stored number with the registered count to
 * decide whether to renew.
 */
#include "plugin/fixml/subscriptions.h"

#include <new>
#include <string>
#include <vector>

#include "plugin/base/module_state.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/fixml/instrument_list.h"
#include "plugin/fixml/subscription_requests.h"
#include "plugin/log/log.h"

namespace zelvo {
namespace {

constexpr const char* kNoSessionsAnswer = "Brak odpowiedzi na żądanie statusu sesji";
constexpr const char* kNoTickersAnswer = "Brak odpowiedzi na dodawanie walorów";

}  // namespace

// With no socket, the code logs kSocket and leaves lastError as it was. With no answer, it sets
// lastError to kFilter. Any answer clears lastError. noSocket is tested first, so a socket failure
// is reported as kSocket even though it also has no text.
int Subscriptions::exchange(const std::string& request, const char* noAnswerText) {
    const SyncAnswer answer = transport_.syncExchange(request);
    if (answer.noSocket) {
        log_.write(errorDescription(err::kSocket));
        return err::kSocket;
    }
    if (!answer) {
        log_.write(noAnswerText);
        state_.lastError.set(err::kFilter);
        return err::kFilter;
    }
    state_.lastError.clear();
    return 0;
}

int Subscriptions::requestSessions() {
    return exchange(sessionStatesRequest(nextReqId()), kNoSessionsAnswer);
}

int Subscriptions::marketDataRequest() {
    const std::string request = cancelMarketDataRequest(nextReqId());
    log_.write(request);
    return exchange(request, kNoTickersAnswer);
}

int Subscriptions::subscribeAll() { return subscribeAll(nullptr); }

int Subscriptions::subscribeAll(int* subscribed) {
    const std::vector<std::string> tickers = instruments_.tickers();
    // An empty list returns kFilter without logging, without setting lastError and without using
    // up a request number.
    if (tickers.empty()) return err::kFilter;
    std::string request;
    try {
        request = subscribeTickersRequest(nextReqId(), tickers);
    } catch (const std::bad_alloc&) {
        log_.write("Nieudana alokacja pamięci");
        state_.lastError.set(err::kMemory);
        return err::kMemory;
    }
    log_.write(request);
    const int code = exchange(request, kNoTickersAnswer);
    // The count is reported whatever the exchange returned. renewWhenTickersChanged stores it only
    // when the code is 0.
    if (subscribed) *subscribed = static_cast<int>(tickers.size());
    return code;
}

bool Subscriptions::renewWhenTickersChanged() {
    if (instruments_.count() == subscribedCount_.load()) return false;
    // The session-state result is ignored; only the cancel's answer decides whether to subscribe
    // again. The function returns true even when a request failed. In that case subscribedCount_
    // keeps its old value, so the next call tries again.
    requestSessions();
    const int cancelled = marketDataRequest();
    if (cancelled != 0) return true;
    // the number kept is the one this request named: a ticker registered meanwhile by another
    // thread still differs and is subscribed by the next renewal
    int subscribed = 0;
    if (subscribeAll(&subscribed) == 0) subscribedCount_.store(subscribed);
    return true;
}

}  // namespace zelvo
