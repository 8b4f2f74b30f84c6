#pragma once
// tradeapp-sim as a library: the stand-in for the broker's trading application. It publishes
// its two FIXML ports in the registry store, answers one request per connection on the
// synchronous port (SyncRequests), pushes notifications to one reader on the asynchronous port,
// and keeps a small market (Market); a test sets its faults (FaultControls).
// Every public member is safe to call from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/socket.h"
#include "standins/tradeapp/fault_controls.h"
#include "standins/tradeapp/market.h"
#include "standins/tradeapp/notification_channel.h"
#include "standins/tradeapp/request_log.h"
#include "standins/tradeapp/sim_config.h"
#include "standins/tradeapp/sync_requests.h"
#include "standins/tradeapp/task_scheduler.h"

namespace zelvo::tradeapp {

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

    // --- notification port
    bool notificationConnected() const;
    std::size_t notificationConnections() const;  // accepted so far
    bool waitForNotificationConnection(std::size_t count, std::chrono::milliseconds timeout) const;

    // --- the market (prices, accounts, orders, what is pushed about them) and the faults
    Market& market() { return market_; }
    const Market& market() const { return market_; }
    FaultControls& faults() { return faults_; }
    const FaultControls& faults() const { return faults_; }

private:
    void serveSync();
    void serveOne(platform::TcpSocket& client);
    void monitor(SimPort port, bool incoming, std::string_view text, bool raw = false) const;

    SimConfig config_;
    platform::Clock& clock_;
    RequestLog log_;
    TaskScheduler scheduler_;
    NotificationChannel notifications_;
    FaultControls faults_;
    Market market_;
    SyncRequests syncRequests_;
    platform::TcpListener syncListener_;
    std::thread syncThread_;
    std::atomic<std::uint16_t> syncPort_{0};  // kept after stop, like the registry values
    std::atomic<std::uint16_t> notificationPort_{0};

    // Lock order: mutex_ (start, stop, the connection being served) before the market's lock.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;
    bool stopping_ = false;
    std::string error_;
    platform::TcpSocket* syncClient_ = nullptr;  // the connection being served, to wake it at stop
};

}  // namespace zelvo::tradeapp
