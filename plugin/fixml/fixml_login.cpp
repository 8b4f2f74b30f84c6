/*
 * Reads the user name and password from the registry under the library's key on each call, taking
 * the defaults for any value the registry does not return.
 */
#include "plugin/fixml/fixml_login.h"

#include "platform/registry.h"

namespace zelvo {

FixmlLogin readFixmlLogin() {
    platform::Registry registry;
    const std::string_view key = kLibrarySettingsKey;
    return {registry.getString(key, kFixmlUserValue).value_or(kDefaultFixmlUser),
            registry.getString(key, kFixmlPasswordValue).value_or(kDefaultFixmlPassword)};
}

}  // namespace zelvo
