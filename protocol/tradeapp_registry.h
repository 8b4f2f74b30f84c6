#pragma once
// Where the trading application publishes its two FIXML ports: one key in the registry store,
// shared by the library (reader) and the stand-in application (writer).

namespace zelvo::protocol {

inline constexpr const char* kTradeAppSettingsKey = "HKCU\\Software\\ZelvoSoft\\KIV3\\7\\Settings";

// REG_SZ values holding decimal numbers; a switch is off only when it is exactly "0".
inline constexpr const char* kTradeAppSyncPortValue = "nca_psync";
inline constexpr const char* kTradeAppSyncSwitchValue = "ncaset_psync";
inline constexpr const char* kTradeAppAsyncPortValue = "nca_pasync";
inline constexpr const char* kTradeAppAsyncSwitchValue = "ncaset_pasync";

}  // namespace zelvo::protocol
