#pragma once
// The library's module object: every piece of state the AFL functions and the library's own
// threads share, and the locks that guard it.
//
// Every lock of the library. The numbered ones are always taken in this order, each held
// briefly; a thread that holds one never takes a lower number:
//   1. sessionMutex (here)      start path, login, logout, stopping the session's threads.
//                               A caller that holds it passes a SessionLock& on.
//   2. syncBusy (here)          one synchronous order request at a time; pacing waits inside it.
//                               A flag taken with try_lock: the next request is refused, never
//                               made to wait.
//   3. exchange (FixmlTransport::exchangeMutex_)  one synchronous FIXML exchange at a time.
//   4. stateMutex (here)        the order book, the instrument list, the accounts, the client
//                               filters, the link state with its KIV line, the current date, file
//                               saves. Recursive: a step that must be one under the lock (a
//                               statement refilling the accounts, a request's merge with its save,
//                               the change of day with its save, reset and load of the book) calls
//                               the public functions of the book, the accounts and the securities,
//                               which take it again on the same thread.
//   5. command queue (PanelLink::queueMutex_)  held only to append, look at the head or remove
//                               it. The log takes it too (entries of level 1 and 2 queue a LOG
//                               line): the log may be written with 1 to 4 held, never with 5, 6.
//   6. panel send (PanelLink::sendMutex_)  one write on the panel socket at a time; never held
//                               together with 5.
// Before 5, for the panel link's threads only (never taken by those threads themselves, and
// killPanelThreads never runs with 1 held: the receiver may wait for 1 inside a panel request):
//   PanelLink::controlMutex_    starting and stopping the receiver and sender, then
//   PanelLink::senderCtl_       starting or joining the sender (the receiver takes it to start
//                               the sender, the sender never).
// Leaf locks: held for a copy, a swap or a shutdown only; nothing else is taken while they are
// held, and none is held across a socket exchange, a host call, a handler or a sleep:
//   PanelLink::socketMutex_     the panel socket's pointer
//   PanelLink::handlerMutex_    the panel message handler (copied, then called without it)
//   FixmlTransport::socketMutex_  the two FIXML socket objects against a close during a shutdown
//   FixmlTransport::guardWaitMutex_  the guard's wait for its next pass or a stop
//   HostSite::mutex_            the copy of the host's site record
//   Plugin::messageBoxMutex_    the message-box handler (copied, then called without it)
// The state lock is never held across a socket exchange, a host call or a sleep.
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "plugin/errors.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/fixml/subscriptions.h"
#include "plugin/host/chart_calls.h"
#include "plugin/host/host_site.h"
#include "plugin/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/order_requests.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "plugin/sync_busy.h"

namespace zelvo {

constexpr int kTestFlagTest = 1;   // orders are only counted and reported
constexpr int kTestFlagTrace = 4;  // order details go to the host's trace output

// statusKIV bits
namespace kiv {
constexpr int kConnected = 0x1;
constexpr int kDisconnected = 0x2;
constexpr int kLoggedIn = 0x4;
constexpr int kLoggedOut = 0x8;
constexpr int kSlowLink = 0x10;
constexpr int kGoodLink = 0x20;
constexpr int kConnecting = 0x40;
constexpr int kOffline = 0x100;
constexpr int kOnline = 0x200;
constexpr int kEntryClosed = 0x400;
}  // namespace kiv

using MessageBoxHandler = std::function<void(std::string_view caption, std::string_view text)>;

struct PluginConfig {
    std::filesystem::path workDir;          // empty: the process's current folder at each use
    platform::Clock* clock = nullptr;       // null: the system clock
};

class Plugin {
public:
    explicit Plugin(PluginConfig config = {});
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    int init();
    int release();

    platform::Clock& clock() const { return *clock_; }
    // A file of the library's working folder (the host's current folder).
    std::filesystem::path workFile(std::string_view name) const;
    const std::filesystem::path& workDir() const { return workDir_; }

    // Shows a warning to the user; by default on standard error and in the log.
    void showMessage(std::string_view caption, std::string_view text);
    void setMessageBoxHandler(MessageBoxHandler handler);

    // 0 when order actions may go on; 1 (lastError set, ERR line queued) when the link state
    // refuses them.
    int checkState();

    HostSite host;
    LastError lastError;
    std::atomic<int> testFlags{0};
    std::atomic<int> statusKIV{kiv::kDisconnected};
    std::atomic<int> tradingMode{0};   // 0 off, 1 all, 2 selected, 3 formula-controlled
    std::atomic<bool> initialised{false};
    std::atomic<int> currentDate{0};   // YYYYMMDD: set by the start path, advanced at a change of day
    std::atomic<int> testOrderCount{0};  // order actions made in test mode; the ID of their lines

    Log log{*this};
    PanelLink panel{*this};
    ChartCalls chart{*this};
    Accounts accounts{*this};
    Securities securities{*this};
    OrderBook book{*this};
    FixmlTransport transport{*this};
    FixmlSession session{*this};
    OrderRequests orderRequests{*this};  // new order, cancel, status question, modification
    Subscriptions subscriptions{*this};

    std::mutex sessionMutex;            // lock 1
    SyncBusy syncBusy;                  // lock 2: held by an order request; try_lock refuses the next
    std::recursive_mutex stateMutex;    // lock 4

private:
    std::filesystem::path workDir_;
    platform::Clock* clock_;
    std::mutex messageBoxMutex_;
    MessageBoxHandler messageBox_;
};

}  // namespace zelvo
