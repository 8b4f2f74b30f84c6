#pragma once
// The per-user folders of the system, read from the environment at each call.
#include <filesystem>
#include <string>

#include "platform/outcome.h"

namespace zelvo::platform {

// $XDG_CONFIG_HOME/zelvo (default ~/.config/zelvo): the registry store and INI files.
std::filesystem::path userConfigDir();

// $XDG_DATA_HOME (default ~/.local/share): the user's shared data, such as desktop entries.
std::filesystem::path userDataHome();

// $XDG_RUNTIME_DIR when it names an existing folder, otherwise userConfigDir().
std::filesystem::path userRuntimeDir();

// Creates `dir` and its missing parents with mode 0700, or says why it cannot.
Outcome ensureDirectory(const std::filesystem::path& dir);

}  // namespace zelvo::platform
