#pragma once
// The requests of the synchronous port as the stand-in carries them out: each request read and
// checked, the market changed and the answer built under one hold of the market's lock, and what
// the answer leads to (reports, statements, session states) handed back to run after it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/tradeapp/fixml_messages.h"
#include "standins/tradeapp/fixml_request.h"
#include "standins/tradeapp/market.h"
#include "standins/tradeapp/order_book.h"
#include "standins/tradeapp/sim_config.h"

namespace zelvo::tradeapp {

class FaultControls;

class SyncRequests {
public:
    // The answer to one request and what follows it.
    struct Answer {
        std::string text;
        bool drop = false;
        std::function<void()> after;  // runs reportDelayMs after the answer went out
        bool notificationsFirst = false;  // what was pushed is written before the answer
    };

    // Logins are checked against the configuration's user and password; the faults decide
    // refused logins, unanswered status questions and reports before the answer.
    SyncRequests(const SimConfig& config, Market& market, const FaultControls& faults);
    SyncRequests(const SyncRequests&) = delete;
    SyncRequests& operator=(const SyncRequests&) = delete;

    Answer handle(const std::string& text);

private:
    Answer handleUserRequest(Market::Hold& market, const FixmlRequest& request);
    Answer handleOrder(Market::Hold& market, const FixmlRequest& request);
    Answer handleCancel(Market::Hold& market, const FixmlRequest& request);
    Answer handleReplace(Market::Hold& market, const FixmlRequest& request);
    Answer handleStatus(Market::Hold& market, const FixmlRequest& request);
    Answer handleSessionRequest(Market::Hold& market, const FixmlRequest& request);
    Answer handleMarketData(Market::Hold& market, const FixmlRequest& request);
    Answer handleClient(const FixmlRequest& request);
    Answer reject(const FixmlRequest& request, int reason, std::string_view text);
    // An answer followed by the session status of instruments not yet announced (when subscribed).
    Answer announcingAnswer(std::string text);
    const Order* findOrder(Market::Hold& market, const FixmlRequest& request) const;
    // The answer to a cancel or replace: refused at once, or pending now and completed after the answer.
    Answer controlAnswer(Market::Hold& market, const std::string& ordId, const ControlOutcome& outcome,
                         fixml::ReportType pending, std::vector<Execution> (OrderBook::*complete)(const std::string&));

    const std::string user_;
    const std::string password_;
    Market& market_;
    const FaultControls& faults_;
};

}  // namespace zelvo::tradeapp
