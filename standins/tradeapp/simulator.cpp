#include "standins/tradeapp/simulator.h"

#include "platform/registry.h"
#include "protocol/fixml_frame.h"
#include "protocol/tradeapp_registry.h"

namespace zelvo::tradeapp {

// Members are built in declaration order. faults_, market_ and syncRequests_ therefore receive the
// moved-in config_ and the already constructed clock_ and notifications_, not the moved-from
// parameter.
TradeAppSimulator::TradeAppSimulator(SimConfig config)
    : config_(std::move(config)),
      clock_(config_.clock ? *config_.clock : platform::systemClock()),
      faults_(config_, notifications_),
      market_(config_, clock_, notifications_, faults_),
      syncRequests_(config_, market_, faults_) {}

// Joins every thread before the members those threads use are destroyed.
TradeAppSimulator::~TradeAppSimulator() { stop(); }

bool TradeAppSimulator::start() {
    std::lock_guard lock(mutex_);
    if (running_) return true;
    // stopping_ is never cleared, so once stop has begun any later start fails.
    if (stopping_) {
        error_ = "a stopped simulator does not start again";
        return false;
    }
    // Fills error_ itself when it fails.
    if (!market_.setStartPrices(error_)) return false;
    // Port 0 asks the system for any free port; the chosen one is read back below.
    syncListener_ = platform::TcpListener::listenLoopback(0);
    if (!syncListener_.valid() || !notifications_.listen()) {
        error_ = "cannot listen on 127.0.0.1";
        syncListener_.close();
        return false;
    }
    syncPort_ = syncListener_.port();
    notificationPort_ = notifications_.port();
    if (config_.publishPorts) {
        platform::Registry registry = config_.registryFile.empty() ? platform::Registry()
                                                                   : platform::Registry(config_.registryFile);
        const char* key = protocol::kTradeAppSettingsKey;
        // Each value is written only if the one before succeeded, so the first failure ends the
        // chain and start fails with its message.
        platform::Outcome ok =
            registry.setString(key, protocol::kTradeAppSyncPortValue, std::to_string(syncPort_.load()));
        if (ok) ok = registry.setString(key, protocol::kTradeAppSyncSwitchValue, "1");
        if (ok) ok = registry.setString(key, protocol::kTradeAppAsyncPortValue, std::to_string(notificationPort_.load()));
        if (ok) ok = registry.setString(key, protocol::kTradeAppAsyncSwitchValue, "1");
        if (!ok) {
            error_ = "cannot publish the ports: " + ok.error;
            syncListener_.close();
            return false;
        }
    }
    scheduler_.start();
    if (config_.heartbeatMs > 0) {
        scheduler_.runEvery(std::chrono::milliseconds(config_.heartbeatMs), [this] { market_.heartbeat(); });
    }
    // Expiry runs every second even when heartbeats are off.
    scheduler_.runEvery(std::chrono::milliseconds(1000), [this] { market_.expireOrders(); });
    NotificationChannel::Callbacks callbacks;
    callbacks.accepted = [this](std::uint64_t serial) { market_.readerAccepted(serial); };
    // Messages the reader sends on the notification port go into the same log as synchronous
    // requests, told apart by port.
    callbacks.received = [this](std::string text) {
        monitor(SimPort::Notification, true, text);
        log_.add(SimPort::Notification, std::move(text));
    };
    callbacks.sent = [this](std::string_view text, bool raw) { monitor(SimPort::Notification, false, text, raw); };
    notifications_.start(std::move(callbacks));
    // running_ is set only after the thread exists, so stop never sees a running object without
    // one to join.
    syncThread_ = std::thread([this] { serveSync(); });
    running_ = true;
    return true;
}

void TradeAppSimulator::stop() {
    {
        std::lock_guard lock(mutex_);
        // Setting stopping_ and shutting the served client under the lock makes a blocked read in
        // serveOne return.
        if (!running_ || stopping_) return;  // not started, or another caller is stopping it
        stopping_ = true;
        if (syncClient_) syncClient_->shutdownBoth();
    }
    // Wakes serveSync if it is waiting out a failed accept.
    changed_.notify_all();
    // Faults stop first, so a delayed or held answer gives up. Shutting the listener makes accept
    // return. Only then can the sync thread be joined, and only after that are the scheduler and
    // channel stopped and the listener closed.
    faults_.stop();
    syncListener_.shutdown();
    if (syncThread_.joinable()) syncThread_.join();
    scheduler_.stop();
    notifications_.stop();
    syncListener_.close();
    // stopping_ stays true, which is what keeps start from running again.
    std::lock_guard lock(mutex_);
    running_ = false;
}

bool TradeAppSimulator::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::string TradeAppSimulator::lastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::uint16_t TradeAppSimulator::syncPort() const { return syncPort_; }
std::uint16_t TradeAppSimulator::notificationPort() const { return notificationPort_; }

// ---------------------------------------------------------------- requests received

std::vector<RecordedRequest> TradeAppSimulator::requests() const { return log_.all(); }
std::size_t TradeAppSimulator::requestCount() const { return log_.size(); }

std::optional<RecordedRequest> TradeAppSimulator::waitForRequest(const RequestLog::Predicate& match,
                                                                 std::chrono::milliseconds timeout,
                                                                 std::size_t fromIndex) const {
    return log_.waitFor(match, timeout, fromIndex);
}

std::optional<RecordedRequest> TradeAppSimulator::waitForRequest(std::string_view contains,
                                                                 std::chrono::milliseconds timeout,
                                                                 std::size_t fromIndex) const {
    std::string needle(contains);
    return log_.waitFor([&needle](const RecordedRequest& r) { return r.text.find(needle) != std::string::npos; },
                        timeout, fromIndex);
}

// ---------------------------------------------------------------- notification port

bool TradeAppSimulator::notificationConnected() const { return notifications_.connected(); }
std::size_t TradeAppSimulator::notificationConnections() const { return notifications_.acceptedCount(); }

// Polls every 5 ms. count is the total accepted so far, so count 2 waits for a second connection
// even if the first has closed.
bool TradeAppSimulator::waitForNotificationConnection(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (notifications_.acceptedCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// ---------------------------------------------------------------- synchronous port

void TradeAppSimulator::serveSync() {
    for (;;) {
        platform::TcpSocket client = syncListener_.accept();
        {
            std::unique_lock lock(mutex_);
            if (stopping_) return;
            if (!client.valid()) {
                // A failed accept waits up to 20 ms, or until stop, instead of spinning.
                changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
                continue;
            }
            // The pointer is to this loop's local socket. It is cleared under the lock before the
            // socket goes out of scope, so stop only touches it while it exists.
            syncClient_ = &client;
        }
        serveOne(client);
        std::lock_guard lock(mutex_);
        syncClient_ = nullptr;
    }
}

void TradeAppSimulator::serveOne(platform::TcpSocket& client) {
    using AnswerFault = FaultControls::AnswerFault;
    // A client that sends nothing within requestTimeoutMs ends the read with a non-Ok status, and
    // the connection closes unanswered and unlogged.
    client.setRecvTimeoutMs(config_.requestTimeoutMs);
    protocol::FixmlFrameRead frame =
        protocol::readFixmlFrame(client, protocol::FixmlFrameKind::Request, config_.maxRequestBytes);
    if (frame.status != protocol::FixmlReadStatus::Ok) return;
    monitor(SimPort::Sync, true, frame.text);
    log_.add(SimPort::Sync, frame.text);

    // takeFault is consulted once per request; a Drop fault returns after logging and before any
    // handling, so the market is unchanged.
    std::optional<FaultControls::PendingFault> fault = faults_.takeFault(frame.text);
    if (fault && fault->fault == AnswerFault::Drop) return;
    // Read before handling, so a release that arrives while the answer is prepared still ends a
    // Hold.
    const std::uint64_t releasesBefore = faults_.releases();
    SyncRequests::Answer answer = syncRequests_.handle(frame.text);
    if (!answer.drop) {
        if (fault && fault->fault == AnswerFault::Delay) {
            // When waitOutDelay returns false, the handled request keeps its effect on the market
            // but gets no answer and no follow-up.
            if (!faults_.waitOutDelay(fault->delay)) return;
        }
        // Reports queued during handling get up to 5 s to be written on the notification port, so
        // they reach the reader before the answer.
        if (answer.notificationsFirst) notifications_.waitUntilWritten(std::chrono::milliseconds(5000));
        if (fault && fault->fault == AnswerFault::Hold) {
            if (!faults_.waitForRelease(releasesBefore)) return;
        }
        // Garbling happens after any delay or hold, just before the write.
        if (fault && fault->fault == AnswerFault::Garble) FaultControls::garble(answer.text);
        // The monitor sees the answer only if the write succeeded.
        if (protocol::writeFixmlFrame(client, answer.text, protocol::FixmlFrameKind::SyncAnswer)) {
            monitor(SimPort::Sync, false, answer.text);
        }
    }
    if (answer.after) {
        // Notifications that follow an answer wait until the client has read it and closed.
        if (!answer.drop) {
            // Reads and discards until recvSome returns no bytes, for example because the client
            // closed or 1 s passed in silence. The follow-up is scheduled only then. A dropped
            // answer has nothing to wait for.
            client.setRecvTimeoutMs(1000);
            char byte = 0;
            while (client.recvSome(&byte, 1).size > 0) {
            }
        }
        // The delay starts only after that wait, so notifications come at least reportDelayMs
        // after the client is done.
        scheduler_.runAfter(std::chrono::milliseconds(config_.reportDelayMs), std::move(answer.after));
    }
}

void TradeAppSimulator::monitor(SimPort port, bool incoming, std::string_view text, bool raw) const {
    // With no monitor configured, messages are not reported anywhere.
    if (config_.monitor) config_.monitor(WireMessage{port, incoming, raw, text});
}

}  // namespace zelvo::tradeapp
