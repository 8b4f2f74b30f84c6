#pragma once
// Where the panel publishes its command server for the library: under the library's key, the
// DWORD "Port" (written first) and then "ready" = 1. The library writes only "ready" = 0, before
// it starts a panel.
#include <string_view>

namespace zelvo::protocol {

inline constexpr std::string_view kPanelSettingsKey = "HKCU\\Software\\ZelvoAPI\\Settings";
inline constexpr std::string_view kPanelReadyValue = "ready";
inline constexpr std::string_view kPanelPortValue = "Port";

}  // namespace zelvo::protocol
