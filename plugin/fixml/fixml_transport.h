#pragma once
// The framed FIXML exchanges with the trading application and its notification reader.
//
// The synchronous port takes one connection per request: every exchange makes its socket, sends
// the request, reads the answer and closes the socket, all under the exchange lock (lock 3), so
// login, logout, status questions, subscriptions, client messages and order requests never share
// a socket. The asynchronous socket belongs to the reader thread.
//
// Session threads (the reader and the guard) are stopped cooperatively: the stop sets `stopFlag`,
// wakes every place either thread can block in (the guard's wait, an exchange of a session
// thread, the reader's receive) and joins them. A session thread that stops the session itself
// only sets the flags and wakes the other; whoever next stops or starts the threads (under the
// session lock) joins them.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/socket.h"

namespace zelvo {

class LinkEvents;
class Log;
class ModuleState;

// Proof that the caller holds the session lock (Plugin::sessionMutex, lock 1).
using SessionLock = std::unique_lock<std::mutex>;

enum class PortState { Usable, SwitchedOff, KeyMissing };

// The outcome of one synchronous exchange.
struct SyncAnswer {
    std::optional<std::string> text;  // nothing: no answer (the failure is logged)
    bool noSocket = false;            // no socket could be made: nothing was sent
    explicit operator bool() const { return text.has_value(); }
};

class FixmlTransport {
public:
    // Largest notification the reader accepts; a longer announced length fails the read.
    static constexpr std::uint32_t kNotificationCap = 16u * 1024u * 1024u;
    // Notifications read one after another before the reports among them are saved at the latest.
    static constexpr std::size_t kReportRun = 64;
    // connectAsync: the asynchronous port took no connection.
    static constexpr int kNoConnection = -1;

    // Link losses and the reader's notifications go to `session`.
    FixmlTransport(ModuleState& state, Log& log, LinkEvents& session) : state_(state), log_(log), session_(session) {}
    ~FixmlTransport();
    FixmlTransport(const FixmlTransport&) = delete;
    FixmlTransport& operator=(const FixmlTransport&) = delete;

    // Read the port and switch of one interface from the trading application's settings and log
    // the port. A missing settings key writes the "kiv.log" profile entry and stores -7.
    PortState readSyncPort();
    PortState readAsyncPort();
    std::uint16_t syncPort() const { return syncPort_.load(); }
    std::uint16_t asyncPort() const { return asyncPort_.load(); }

    // Reads the asynchronous port and connects `socket` to it (made when invalid):
    // 0, kNoConnection, err::kAsyncComm (switched off), err::kPorts (settings missing).
    int connectAsync(platform::TcpSocket& socket);

    // One request and its answer on a connection of its own. Any thread; waits for an exchange
    // of another thread to end. Never call it with the state lock (4) held.
    SyncAnswer syncExchange(std::string_view request);

    // Starts the reader and waits until it has connected or given up: 0, or the code of its
    // last connection attempt (-1, -2, -7), or -9 when no thread could be started. Session
    // threads still held from an earlier session are stopped first.
    int startReader(SessionLock& held);
    // Starts the guard thread with `body` (which returns when it sees `stopFlag`); false when no
    // thread could be started.
    bool startGuard(SessionLock& held, std::function<void()> body);

    // Stop both session threads. The forms without a lock take the session lock themselves;
    // called on a session thread they only set the flags and wake the other thread. Never call
    // them with lock 2, 3 or 4 held.
    void stopThreads();
    void stopThreads(SessionLock& held);
    // stopThreads, then `initialised` is cleared so the next kivInit starts up again.
    void stopSession();
    void stopSession(SessionLock& held);

    // Closes the asynchronous socket unless a running reader holds it: that one is shut down,
    // joined and closed by the stop, so a deliberate close never looks like a failed link. The
    // synchronous socket never outlives its exchange.
    void closeSockets();

    // The guard's wait: returns once `ms` have passed on the plugin's clock since `startTick`,
    // or early (false) on a stop.
    bool waitGuardPass(std::uint32_t startTick, std::uint32_t ms);

    bool readerRunning() const { return readerRunning_.load(); }
    bool guardRunning() const { return guardRunning_.load(); }
    // 0 after a stop, 1 after a failure; -1 while none has ended.
    int readerExitCode() const { return readerExit_.load(); }
    bool onSessionThread() const;

    std::atomic<std::uint32_t> syncTimeout{0};  // ms, 0 = none
    std::atomic<bool> stopFlag{false};
    std::atomic<bool> heartbeatFlag{true};

private:
    PortState readPort(bool sync);
    void readerMain(std::promise<int> connected);
    std::unique_lock<std::timed_mutex> lockExchange();
    // stopFlag, guard woken, the reader's socket and a session thread's exchange shut down.
    void signalStop();
    void joinStopped(SessionLock& held);
    void closeAsyncSocket();

    ModuleState& state_;
    Log& log_;
    LinkEvents& session_;
    std::atomic<std::uint16_t> syncPort_{0};
    std::atomic<std::uint16_t> asyncPort_{0};

    std::timed_mutex exchangeMutex_;  // lock 3

    // Guards the two socket objects against a close while another thread shuts them down. A
    // leaf lock: held only for shutdown, close or a swap, never across I/O.
    std::mutex socketMutex_;
    platform::TcpSocket syncSocket_;   // only during an exchange
    bool syncBySession_ = false;       // that exchange runs on a session thread
    bool syncInterrupted_ = false;     // a stop shut it down
    platform::TcpSocket asyncSocket_;  // the reader's

    // Thread handles are changed only under the session lock.
    std::thread reader_;
    std::thread guard_;
    std::atomic<std::thread::id> readerId_{};
    std::atomic<std::thread::id> guardId_{};
    std::atomic<bool> readerRunning_{false};
    std::atomic<bool> guardRunning_{false};
    std::atomic<int> readerExit_{-1};

    std::mutex guardWaitMutex_;  // leaf lock of the guard's wait
    std::condition_variable guardWake_;
};

}  // namespace zelvo
