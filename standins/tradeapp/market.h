#pragma once
// The stand-in's market: last prices, today's orders and their fills, the accounts, the login,
// and what the trading application pushes about them on the notification port (execution
// reports, statements, trading-session states, the market state, the link quality, heartbeats).
// Every public member is safe to call from any thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "standins/tradeapp/amount.h"
#include "standins/tradeapp/fixml_messages.h"
#include "standins/tradeapp/notification_channel.h"
#include "standins/tradeapp/order_book.h"
#include "standins/tradeapp/sim_config.h"

namespace zelvo::tradeapp {

class FaultControls;

class Market {
public:
    // Reports leave out OrdID while `faults` say so.
    Market(const SimConfig& config, platform::Clock& clock, NotificationChannel& notifications,
           const FaultControls& faults);
    Market(const Market&) = delete;
    Market& operator=(const Market&) = delete;

    // --- prices, accounts and orders
    bool setPrice(const std::string& ticker, double price);
    void setVolume(const std::string& ticker, std::int64_t volume);
    bool setCash(const std::string& account, double cash);
    bool setPosition(const std::string& account, const std::string& ticker, std::int64_t quantity);
    void archiveWorkingOrders();  // the session ends: every working order is archived
    std::optional<double> price(const std::string& ticker) const;
    std::vector<Order> orders() const;
    std::optional<Order> order(const std::string& ordId) const;
    std::vector<AccountView> accounts() const;
    bool loggedIn() const;

    // --- pushed on the notification port
    void pushNotification(std::string text);  // framed
    void setMarketState(int userStatText);    // pushes UserStat 6 with this UserStatText
    void setLinkDelay(int ms);                // pushes an ApplMsgRpt with this Txt
    void setSessionPhase(const std::string& ticker, std::string phase);  // pushes TrdgSesStat when subscribed

    // --- the stand-in's own course
    // The last prices of the configuration; false (`error` says why) when one is out of range.
    bool setStartPrices(std::string& error);
    void heartbeat();
    // Orders whose end time has come are archived and reported.
    void expireOrders();
    // A reader connected: one that connects after the login gets its statements now.
    void readerAccepted(std::uint64_t connection);

    // The market under its lock, for the handling of one request of the synchronous port, or
    // of what its answer leaves to do later: each is one hold.
    class Hold {
    public:
        explicit Hold(Market& market) : market_(market), lock_(market.mutex_) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        OrderBook& book() { return market_.book_; }
        bool loggedIn() const { return market_.loggedIn_; }
        // A login: the statements wait for a reader (welcomeReader, or its connection).
        void logIn();
        // A logout: no statements, no session states until the next login and subscription.
        void logOut();
        // The reader connected before the login gets its statements now, once.
        void welcomeReader();
        // Session states subscribed or not; none of the instruments is announced yet.
        void subscribeSessions(bool subscribed);
        void announceSessions() { market_.announceSessionsLocked(); }
        void push(std::string text) { market_.pushLocked(std::move(text)); }
        // Reports, then the statement and session states, for what an order did.
        void reportExecutions(const std::vector<Execution>& executions) { market_.emitLocked(executions); }
        std::string report(const Order& order, fixml::ReportType type, std::optional<int> statusRequestId = {},
                           std::int64_t lastQuantity = 0, Amount lastPrice = 0, std::string rejectText = {}) {
            return market_.reportLocked(order, type, statusRequestId, lastQuantity, lastPrice, std::move(rejectText));
        }
        int today() { return market_.todayLocked(); }

    private:
        Market& market_;
        std::lock_guard<std::mutex> lock_;
    };

private:
    // Everything below runs under mutex_.
    void emitLocked(const std::vector<Execution>& executions);
    void pushLocked(std::string text);
    void welcomeLocked(std::uint64_t connection);
    void pushStatementLocked(bool always);
    void announceSessionsLocked();
    std::string reportLocked(const Order& order, fixml::ReportType type, std::optional<int> statusRequestId = {},
                             std::int64_t lastQuantity = 0, Amount lastPrice = 0, std::string rejectText = {});
    std::string txnTimeLocked();
    int todayLocked();

    const std::string user_;
    const std::string defaultPhase_;
    const std::map<std::string, double> startPrices_;
    platform::Clock& clock_;
    NotificationChannel& notifications_;
    const FaultControls& faults_;

    // Lock order: mutex_ before the notification channel's lock and the fault controls' lock.
    // No socket is written while it is held.
    mutable std::mutex mutex_;
    OrderBook book_;
    int marketState_;
    int linkDelayMs_;
    bool loggedIn_ = false;
    bool welcomePending_ = false;           // logged in, statements not yet pushed
    std::uint64_t welcomedConnection_ = 0;  // serial of the connection that had them
    bool sessionsSubscribed_ = false;
    std::set<std::string> sessionsAnnounced_;
    std::map<std::string, std::string> sessionPhases_;
    std::string lastStatement_;
    int execSequence_ = 0;
    int reportSequence_ = 0;
};

}  // namespace zelvo::tradeapp
