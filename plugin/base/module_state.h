#pragma once
// What every part of the library shares apart from its siblings: the clock, the working folder,
// the latest error, the flags the AFL functions and the panel set, and the module's locks (their
// order and what each guards: plugin.h). Plugin is one; each component receives it together with
// the siblings it uses, so none reaches a sibling through the module object.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "platform/clock.h"
#include "plugin/base/errors.h"
#include "plugin/base/sync_busy.h"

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

class ModuleState {
public:
    // An empty folder: the process's current folder at each use; a null clock: the system clock.
    ModuleState(std::filesystem::path workDir, platform::Clock* clock);
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    platform::Clock& clock() const { return *clock_; }
    // A file of the library's working folder (the host's current folder).
    std::filesystem::path workFile(std::string_view name) const;
    const std::filesystem::path& workDir() const { return workDir_; }

    LastError lastError;
    std::atomic<int> testFlags{0};
    std::atomic<int> statusKIV{kiv::kDisconnected};
    std::atomic<int> tradingMode{0};   // 0 off, 1 all, 2 selected, 3 formula-controlled
    std::atomic<bool> initialised{false};
    std::atomic<int> currentDate{0};   // YYYYMMDD: set by the start path, advanced at a change of day
    std::atomic<int> testOrderCount{0};  // order actions made in test mode; the ID of their lines

    std::mutex sessionMutex;            // lock 1
    SyncBusy syncBusy;                  // lock 2: held by an order request; try_lock refuses the next
    std::recursive_mutex stateMutex;    // lock 4

private:
    std::filesystem::path workDir_;
    platform::Clock* clock_;
};

}  // namespace zelvo
