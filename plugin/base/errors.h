#pragma once
// Error codes of the library: the code of the latest failure, and a Polish text for each code.
#include <atomic>
#include <cstdint>

namespace zelvo {

namespace err {
constexpr int kSyncComm = -1;
constexpr int kAsyncComm = -2;
constexpr int kSocket = -3;
constexpr int kLogin = -4;
constexpr int kLogout = -5;
constexpr int kFilter = -6;
constexpr int kPorts = -7;
constexpr int kAppInactive = -8;
constexpr int kThread = -9;
constexpr int kAlreadyInitialised = -10;
constexpr int kUnknownAccount = -11;
constexpr int kStaleDate = -12;
constexpr int kStaleTime = -13;
constexpr int kUnknownOrder = -14;
constexpr int kNoOrderId = -15;
constexpr int kBadParameter = -16;
constexpr int kSyncBusy = -17;
constexpr int kNotReverse = -18;
constexpr int kWrongInterval = -19;
constexpr int kTradingOff = -20;
constexpr int kWrongChartID = -21;
constexpr int kNoSecurity = -22;
constexpr int kTradingSwitch = -23;
constexpr int kPanelPorts = -30;
constexpr int kPanelConnect = -31;
constexpr int kPanelThread = -32;
constexpr int kPanelStart = -33;
constexpr int kPanelSocket = -34;
constexpr int kPanelComm = -35;
constexpr int kNotLoggedIn = -40;
constexpr int kOffline = -41;
constexpr int kDisconnected = -42;
constexpr int kLoggedOut = -43;
constexpr int kClientFixml = -45;
constexpr int kMemory = -46;
}  // namespace err

// The text of a code; codes without a text of their own get the unknown-code text.
const char* errorDescription(std::int32_t code);

// The code of the latest failure: one value for the whole process, written by every thread.
class LastError {
public:
    void set(std::int32_t code) { value_.store(code, std::memory_order_relaxed); }
    // No failure: the call that clears it succeeded.
    void clear() { set(0); }
    std::int32_t get() const { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int32_t> value_{0};
};

}  // namespace zelvo
