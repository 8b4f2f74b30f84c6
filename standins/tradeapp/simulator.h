#pragma once
// tradeapp-sim as a library: the stand-in for the broker's trading application. It publishes
// its two FIXML ports in the registry store, answers one request per connection on the
// synchronous port, pushes notifications to one reader on the asynchronous port, and keeps a
// small market (last prices, today's orders, a shares and a derivatives account).
// Every public member is safe to call from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/socket.h"
#include "standins/tradeapp/fixml_messages.h"
#include "standins/tradeapp/fixml_request.h"
#include "standins/tradeapp/notification_channel.h"
#include "standins/tradeapp/order_book.h"
#include "standins/tradeapp/request_log.h"
#include "standins/tradeapp/task_scheduler.h"

namespace zelvo::tradeapp {

// One message in or out, for a monitor (the program prints them).
struct WireMessage {
    SimPort port = SimPort::Sync;
    bool incoming = false;
    bool raw = false;  // bytes pushed as they are, not a framed text
    std::string_view text;
};

struct SimConfig {
    std::string user = "QXV";      // the login the application accepts
    std::string password = "WVZ";
    std::uint32_t heartbeatMs = 5000;   // 0: no heartbeats
    std::uint32_t reportDelayMs = 100;  // from an answer to the notifications it leads to
    std::uint32_t requestTimeoutMs = 5000;  // a synchronous client must send its request within this
    std::uint32_t maxRequestBytes = 1u << 20;
    std::map<std::string, double> prices;  // last prices at start
    BookSettings book;
    std::string sessionPhase = "COCO";  // SesSub of every instrument until set otherwise
    int marketState = 3;                // UserStatText of the UserStat 6 push after login (3 on-line)
    int linkDelayMs = 100;              // Txt of the ApplMsgRpt push after login
    bool publishPorts = true;           // write the port values into the registry store
    // A new order goes live at once: its reports (New, fills) are written on the notification
    // port before its answer on the synchronous port.
    bool reportsBeforeAnswer = false;
    bool withoutOrdId = false;          // execution reports name orders by OrdID2 alone
    std::filesystem::path registryFile;  // empty: the default store
    platform::Clock* clock = nullptr;    // wall time of stamps and order expiry; null: system clock
    std::function<void(const WireMessage&)> monitor;
};

class TradeAppSimulator {
public:
    explicit TradeAppSimulator(SimConfig config = {});
    ~TradeAppSimulator();
    TradeAppSimulator(const TradeAppSimulator&) = delete;
    TradeAppSimulator& operator=(const TradeAppSimulator&) = delete;

    // Listens on both ports, publishes them and starts serving; false (see lastError) on failure.
    bool start();  // once per object
    void stop();   // closes everything and joins every thread; the registry values stay
    bool running() const;
    std::string lastError() const;
    std::uint16_t syncPort() const;
    std::uint16_t notificationPort() const;

    // --- requests received
    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    std::optional<RecordedRequest> waitForRequest(const RequestLog::Predicate& match,
                                                  std::chrono::milliseconds timeout,
                                                  std::size_t fromIndex = 0) const;
    std::optional<RecordedRequest> waitForRequest(std::string_view contains, std::chrono::milliseconds timeout,
                                                  std::size_t fromIndex = 0) const;

    // --- faults of the synchronous port; each is used once, by the next request whose text
    // contains `match` (empty: any request)
    void delayNextAnswer(std::chrono::milliseconds delay, std::string match = {});
    void dropNextAnswer(std::string match = {});    // close without answer; the request is not carried out
    void garbleNextAnswer(std::string match = {});  // answer with its markup characters replaced by '?'
    void setLoginRefused(bool refused);             // logins answered UserStat 4
    void setAnswerStatusQuestions(bool answer);     // false: UserReq type 4 closed without answer
    // The answer is held back until releaseHeldAnswers() (or stop); the request is carried out.
    void holdNextAnswer(std::string match = {});
    void releaseHeldAnswers();
    void setReportsBeforeAnswer(bool first);        // as SimConfig::reportsBeforeAnswer
    void setWithoutOrdId(bool without);             // as SimConfig::withoutOrdId

    // --- notification port
    bool notificationConnected() const;
    std::size_t notificationConnections() const;  // accepted so far
    bool waitForNotificationConnection(std::size_t count, std::chrono::milliseconds timeout) const;
    void closeNotificationConnection();
    void pushNotification(std::string text);  // framed
    void pushRawBytes(std::string bytes);     // exactly these bytes
    void setMarketState(int userStatText);    // pushes UserStat 6 with this UserStatText
    void setLinkDelay(int ms);                // pushes an ApplMsgRpt with this Txt
    void setSessionPhase(const std::string& ticker, std::string phase);  // pushes TrdgSesStat when subscribed

    // --- market and accounts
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

private:
    enum class Fault { Delay, Drop, Garble, Hold };
    struct PendingFault {
        Fault fault;
        std::string match;
        std::chrono::milliseconds delay{0};
    };
    struct Answer {
        std::string text;
        bool drop = false;
        std::function<void()> after;  // runs reportDelayMs after the answer went out
        bool notificationsFirst = false;  // what was pushed is written before the answer
    };

    void serveSync();
    void serveOne(platform::TcpSocket& client);
    std::optional<PendingFault> takeFault(const std::string& request);
    Answer handle(const std::string& text);
    Answer handleUserRequest(const FixmlRequest& request);
    Answer handleOrder(const FixmlRequest& request);
    Answer handleCancel(const FixmlRequest& request);
    Answer handleReplace(const FixmlRequest& request);
    Answer handleStatus(const FixmlRequest& request);
    Answer handleSessionRequest(const FixmlRequest& request);
    Answer handleMarketData(const FixmlRequest& request);
    Answer handleClient(const FixmlRequest& request);
    Answer reject(const FixmlRequest& request, int reason, std::string_view text);
    // An answer followed by the session status of instruments not yet announced (when subscribed).
    Answer announcingAnswer(std::string text);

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
    const Order* findOrderLocked(const FixmlRequest& request) const;
    // The answer to a cancel or replace: refused at once, or pending now and completed after the answer.
    Answer controlAnswerLocked(const std::string& ordId, const ControlOutcome& outcome, fixml::ReportType pending,
                               std::vector<Execution> (OrderBook::*complete)(const std::string&));

    void onNotificationAccepted(std::uint64_t connection);
    void monitor(SimPort port, bool incoming, std::string_view text, bool raw = false) const;

    SimConfig config_;
    platform::Clock& clock_;
    RequestLog log_;
    TaskScheduler scheduler_;
    NotificationChannel notifications_;
    platform::TcpListener syncListener_;
    std::thread syncThread_;
    std::atomic<std::uint16_t> syncPort_{0};  // kept after stop, like the registry values
    std::atomic<std::uint16_t> notificationPort_{0};

    // Lock order: mutex_ (state) before the notification channel's lock; the request log's
    // lock and the scheduler's lock are leaves. No socket is written while mutex_ is held.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool running_ = false;
    bool stopping_ = false;
    std::string error_;
    platform::TcpSocket* syncClient_ = nullptr;  // the connection being served, to wake it at stop
    OrderBook book_;
    bool loggedIn_ = false;
    bool loginRefused_ = false;
    bool answerStatus_ = true;
    bool welcomePending_ = false;       // logged in, statements not yet pushed
    std::uint64_t welcomedConnection_ = 0;  // serial of the connection that had them
    bool sessionsSubscribed_ = false;
    std::set<std::string> sessionsAnnounced_;
    std::map<std::string, std::string> sessionPhases_;
    std::vector<PendingFault> faults_;
    std::uint64_t releases_ = 0;  // releaseHeldAnswers() calls so far
    std::string lastStatement_;
    int execSequence_ = 0;
    int reportSequence_ = 0;
};

}  // namespace zelvo::tradeapp
