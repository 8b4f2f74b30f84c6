#pragma once
// The registry store: Windows-style keys ("HKCU\Software\ZelvoAPI\Settings") holding DWORD and
// string values, kept in one file shared by every program of the user. Reads take a shared
// flock, changes an exclusive one and replace the file atomically (temp file, fsync, rename).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace zelvo::platform {

// Any number of objects in any threads and processes may use the same store. A read that cannot
// be done gives nothing; a change that cannot be done says why.
class Registry {
public:
    // $XDG_CONFIG_HOME/zelvo/registry (default ~/.config/zelvo/registry), read at each call.
    static std::filesystem::path defaultStorePath();

    Registry();  // uses defaultStorePath() as it is at construction
    explicit Registry(std::filesystem::path storeFile);

    const std::filesystem::path& storeFile() const { return file_; }

    // Keys match without regard to case, value names too. A key exists once created or once it
    // holds a value.
    bool keyExists(std::string_view key) const;
    Outcome createKey(std::string_view key);

    std::optional<std::uint32_t> getDword(std::string_view key, std::string_view name) const;
    std::optional<std::string> getString(std::string_view key, std::string_view name) const;
    Outcome setDword(std::string_view key, std::string_view name, std::uint32_t value);
    Outcome setString(std::string_view key, std::string_view name, std::string_view value);
    Outcome deleteValue(std::string_view key, std::string_view name);

private:
    std::filesystem::path file_;
};

}  // namespace zelvo::platform
