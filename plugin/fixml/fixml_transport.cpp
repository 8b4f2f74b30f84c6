#include "plugin/fixml/fixml_transport.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/ini_file.h"
#include "plugin/base/module_state.h"
#include "plugin/fixml/fixml_text.h"
#include "plugin/fixml/link_events.h"
#include "plugin/fixml/tradeapp_ports.h"
#include "plugin/log/log.h"
#include "protocol/fixml_frame.h"
#include "protocol/numbers.h"

namespace zelvo {
namespace {

using protocol::FixmlFrameKind;
using protocol::FixmlReadStatus;

// A frame whose header was read and whose body then failed is told apart from a failed header
// by its announced length: the codec only sets it once the header is in.
bool headerFailed(const protocol::FixmlFrameRead& r) {
    return r.status == FixmlReadStatus::Closed ||
           (r.status == FixmlReadStatus::Failed && r.length == 0);
}

}  // namespace

FixmlTransport::~FixmlTransport() {
    // The owner stops the session before its parts go; this is the last line of defence.
    signalStop();
    if (reader_.joinable()) reader_.join();
    if (guard_.joinable()) guard_.join();
}

// ---- ports ----

PortState FixmlTransport::readPort(bool sync) {
    const TradeAppPort p = readTradeAppPort(sync ? PortKind::Sync : PortKind::Async);
    if (p.keyMissing) {
        platform::IniFile profile("kiv.log");
        if (platform::Outcome written = profile.writeString("AMI", "reg0", "????"); !written)
            log_.write("kiv.log", written.error);
        state_.lastError.set(err::kPorts);
        return PortState::KeyMissing;
    }
    const char* label = sync ? "Port synchroniczny" : "Port asynchroniczny";
    if (!p.port) log_.write(label, "Błąd czytania");
    const std::uint16_t port = p.port.value_or(0);
    (sync ? syncPort_ : asyncPort_).store(port);
    log_.write(label, protocol::formatInt(port));
    return p.switchedOff ? PortState::SwitchedOff : PortState::Usable;
}

PortState FixmlTransport::readSyncPort() { return readPort(true); }
PortState FixmlTransport::readAsyncPort() { return readPort(false); }

int FixmlTransport::connectAsync(platform::TcpSocket& socket) {
    switch (readAsyncPort()) {
        case PortState::KeyMissing:
            return err::kPorts;
        case PortState::SwitchedOff:
            state_.lastError.set(err::kAsyncComm);
            return err::kAsyncComm;
        case PortState::Usable:
            break;
    }
    if (!socket.valid()) socket = platform::TcpSocket::create();
    if (socket.valid() && socket.connect(asyncPort())) return 0;
    // a socket whose connect failed is not tried again; the next attempt makes a new one
    socket.close();
    return kNoConnection;
}

// ---- synchronous exchange ----

std::unique_lock<std::timed_mutex> FixmlTransport::lockExchange() {
    std::unique_lock lock(exchangeMutex_, std::defer_lock);
    if (!onSessionThread()) {
        lock.lock();
        return lock;
    }
    // a session thread must stay stoppable while another thread's exchange runs
    while (!lock.try_lock_for(std::chrono::milliseconds(50)))
        if (stopFlag.load()) return lock;
    return lock;
}

SyncAnswer FixmlTransport::syncExchange(std::string_view request) {
    auto exchange = lockExchange();
    if (!exchange.owns_lock()) return {};  // stopped while waiting: nothing was sent

    state_.lastError.set(err::kSyncComm);
    platform::TcpSocket socket = platform::TcpSocket::create();
    if (!socket.valid()) {
        log_.write("Bład tworzenia gniazda S");
        return {std::nullopt, true};
    }
    state_.lastError.clear();
    if (const auto t = syncTimeout.load(); t != 0) socket.setRecvTimeoutMs(t);
    {
        std::lock_guard lock(socketMutex_);
        syncSocket_ = std::move(socket);
        syncBySession_ = onSessionThread();
        syncInterrupted_ = false;
    }

    const char* failure = nullptr;
    protocol::FixmlFrameRead answer;
    // The socket is new, so it is connected right away rather than probed with an empty send.
    if (!syncSocket_.connect(syncPort())) {
        failure = "Błąd otwierania kanału synchronicznego";
    } else if (!protocol::writeFixmlFrame(syncSocket_, request, FixmlFrameKind::Request)) {
        failure = "Błąd wysyłania komunikatu synchronicznego 1";
    } else {
        answer = protocol::readFixmlFrame(syncSocket_, FixmlFrameKind::SyncAnswer);
        if (answer.status != FixmlReadStatus::Ok)
            failure = headerFailed(answer) ? "Błąd odczytu komunikatu synchronicznego 1"
                                           : "Błąd odczytu komunikatu synchronicznego 2";
    }

    bool interrupted = false;
    {
        std::lock_guard lock(socketMutex_);
        syncSocket_.close();
        interrupted = syncInterrupted_;
        syncBySession_ = false;
        syncInterrupted_ = false;
    }
    if (failure) {
        log_.write(failure);
        // an exchange cut short by a deliberate stop says nothing about the link
        if (!interrupted) session_.setStatus(LinkEvent::Disconnected);
        return {};
    }
    state_.lastError.clear();
    return {untilNul(answer.text), false};
}

// ---- threads ----

bool FixmlTransport::onSessionThread() const {
    const auto self = std::this_thread::get_id();
    return self == readerId_.load() || self == guardId_.load();
}

void FixmlTransport::signalStop() {
    stopFlag.store(true);
    {
        std::lock_guard lock(guardWaitMutex_);
    }
    guardWake_.notify_all();
    std::lock_guard lock(socketMutex_);
    asyncSocket_.shutdownBoth();
    if (syncBySession_ && syncSocket_.valid()) {
        syncInterrupted_ = true;
        syncSocket_.shutdownBoth();
    }
}

void FixmlTransport::closeAsyncSocket() {
    std::lock_guard lock(socketMutex_);
    asyncSocket_.shutdownBoth();
    asyncSocket_.close();
}

void FixmlTransport::joinStopped(SessionLock& held) {
    (void)held;
    if (reader_.joinable()) reader_.join();
    if (guard_.joinable()) guard_.join();
    readerId_.store({});
    guardId_.store({});
    closeAsyncSocket();
    stopFlag.store(false);
}

void FixmlTransport::stopThreads() {
    if (onSessionThread()) {
        signalStop();
        return;
    }
    SessionLock held(state_.sessionMutex);
    stopThreads(held);
}

void FixmlTransport::stopThreads(SessionLock& held) {
    signalStop();
    joinStopped(held);
}

void FixmlTransport::stopSession() {
    stopThreads();
    state_.initialised.store(false);
}

void FixmlTransport::stopSession(SessionLock& held) {
    stopThreads(held);
    state_.initialised.store(false);
}

void FixmlTransport::closeSockets() {
    if (readerRunning_.load() && std::this_thread::get_id() != readerId_.load()) return;
    closeAsyncSocket();
}

int FixmlTransport::startReader(SessionLock& held) {
    // an earlier session's threads (ended or not) are stopped and joined before new ones start
    stopThreads(held);
    std::promise<int> connected;
    std::future<int> result = connected.get_future();
    readerExit_.store(-1);
    readerRunning_.store(true);
    try {
        reader_ = std::thread(&FixmlTransport::readerMain, this, std::move(connected));
    } catch (const std::system_error&) {
        readerRunning_.store(false);
        return err::kThread;
    }
    const int code = result.get();
    if (code != 0) joinStopped(held);  // the reader has given up and ends by itself
    return code;
}

bool FixmlTransport::startGuard(SessionLock& held, std::function<void()> body) {
    (void)held;
    if (guardRunning_.load()) return true;
    if (guard_.joinable()) guard_.join();
    guardRunning_.store(true);
    try {
        guard_ = std::thread([this, body = std::move(body)] {
            guardId_.store(std::this_thread::get_id());
            body();
            guardRunning_.store(false);
        });
    } catch (const std::system_error&) {
        guardRunning_.store(false);
        return false;
    }
    return true;
}

bool FixmlTransport::waitGuardPass(std::uint32_t start, std::uint32_t ms) {
    platform::Clock& clock = state_.clock();
    std::unique_lock lock(guardWaitMutex_);
    for (;;) {
        if (stopFlag.load()) return false;
        const std::uint32_t spent = clock.tickMs() - start;
        if (spent >= ms) return true;
        // the clock may be a test's, moved by hand: look at it again at least every 50 ms
        const auto slice = std::chrono::milliseconds(std::min<std::uint32_t>(ms - spent, 50));
        guardWake_.wait_for(lock, slice);
    }
}

void FixmlTransport::readerMain(std::promise<int> connected) {
    readerId_.store(std::this_thread::get_id());
    auto finish = [this](int code) {
        readerExit_.store(code);
        readerRunning_.store(false);
    };

    platform::TcpSocket socket = platform::TcpSocket::create();
    int code = -1;
    for (int attempt = 0; attempt < 2 && code != 0 && !stopFlag.load(); ++attempt) {
        code = connectAsync(socket);
    }
    {
        std::lock_guard lock(socketMutex_);
        asyncSocket_ = std::move(socket);
    }
    if (code != 0 || stopFlag.load()) {
        const bool stopped = stopFlag.load();
        if (!stopped) {
            log_.write("ASYNC CONNECTION FAILED 1");
            // the session is down before the link state says so: a formula that sees the lost
            // link and calls kivInit runs the start path
            state_.initialised.store(false);
            session_.setStatus(LinkEvent::Disconnected);
            stopSession();
            closeAsyncSocket();
        }
        connected.set_value(code != 0 ? code : err::kAsyncComm);
        finish(stopped ? 0 : 1);
        return;
    }
    connected.set_value(0);

    // a burst of notifications is taken with one receive
    protocol::FixmlFrameReader frames(FixmlFrameKind::Notification, kNotificationCap);
    // reports that arrive together are saved together: the file is renamed once for a run of
    // them, before the reader waits for more, and at least every kReportRun notifications
    std::size_t run = 0;
    while (!stopFlag.load()) {
        auto frame = frames.next(asyncSocket_);
        if (stopFlag.load()) break;  // woken by a stop: not a failure
        if (frame.status != FixmlReadStatus::Ok) {
            session_.runEnded();
            state_.initialised.store(false);  // down before the link state says so, as above
            if (headerFailed(frame)) {
                if (frame.error != 0) log_.write("ASYNC SOCKET ERROR", protocol::formatInt(frame.error));
                session_.setStatus(LinkEvent::Disconnected);
                log_.write("ASYNC RECEIVING FAILED 2");
            } else {
                session_.setStatus(LinkEvent::Disconnected);
                log_.write("ASYNC RECEIVING FAILED 3");
            }
            stopSession();
            closeAsyncSocket();
            finish(1);
            return;
        }
        std::string text = untilNul(frame.text);
        const bool moreAtHand =
            (frames.buffered() > 0 || asyncSocket_.pendingBytes() > 0) && ++run < kReportRun;
        if (!moreAtHand) run = 0;
        if (text.find("Heart") != std::string::npos) {
            heartbeatFlag.store(false);
        } else {
            session_.notify(text);
        }
        // the run may end on any kind of message: the reports before it are settled all the same
        if (!moreAtHand) session_.runEnded();
    }
    session_.runEnded();
    // a stop leaves the socket to the thread that stops us
    finish(0);
}

}  // namespace zelvo
