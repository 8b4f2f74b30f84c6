#pragma once
// The library's module object: every piece of state the AFL functions and the library's own
// threads share, and the locks that guard it.
//
// Locks, always taken in this order, each held briefly:
//   1. sessionMutex   (start path, login, logout, stopping the session's threads)
//   2. syncBusy       (one synchronous order request at a time; pacing waits inside it)
//   3. exchange       (one synchronous FIXML exchange at a time)
//   4. stateMutex     (order book, instrument list, accounts, client filters, date, file saves)
//   5. command queue  (PanelLink)
//   6. panel send     (PanelLink)
// The log takes no lock. The state lock is never held across a socket exchange, a host call or
// a sleep.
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
