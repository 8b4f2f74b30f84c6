#pragma once
// The name and password of the library's FIXML login: settings in the registry store under the
// library's key, with the trading application's long-standing values as defaults.
#include <string>
#include <string_view>

#include "protocol/panel_registry.h"

namespace zelvo {

// The library's key, where the panel publishes its port as well.
inline constexpr std::string_view kLibrarySettingsKey = protocol::kPanelSettingsKey;
inline constexpr const char* kFixmlUserValue = "FixmlUser";
inline constexpr const char* kFixmlPasswordValue = "FixmlPassword";
inline constexpr const char* kDefaultFixmlUser = "QXV";
inline constexpr const char* kDefaultFixmlPassword = "WVZ";

struct FixmlLogin {
    std::string user;
    std::string password;  // never logged, never sent to the panel
};

// Read anew at every use, so a changed setting counts at the next login.
FixmlLogin readFixmlLogin();

}  // namespace zelvo
