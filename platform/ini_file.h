#pragma once
// Private-profile INI files with the semantics of the Windows private-profile calls: sections and
// keys match without regard to case, values are trimmed (and lose a pair of enclosing quotes), a
// missing key gives the caller's default, an integer is an optional sign and leading digits (an
// empty value gives the default, one without digits 0). A write changes the file in place keeping
// every other section, key and their order (new keys at the end of their section, new sections at
// the end) and replaces it atomically.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace zelvo::platform {

class IniFile {
public:
    // A name without a folder lives in $XDG_CONFIG_HOME/zelvo/; a path with a folder is used as is.
    explicit IniFile(const std::filesystem::path& nameOrPath);

    static std::filesystem::path resolve(const std::filesystem::path& nameOrPath);
    const std::filesystem::path& path() const { return path_; }

    // A value never holds a NUL or a line break: they are dropped, as writeString drops them.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;

    // Fails, saying why, when the file could not be written. Line breaks and NULs are dropped
    // from what is written, so a value stays on its line.
    Outcome writeString(std::string_view section, std::string_view key, std::string_view value);
    Outcome writeInt(std::string_view section, std::string_view key, int value);

private:
    std::filesystem::path path_;
    bool inConfigDir_ = false;  // named without a folder: the config folder is created as needed
};

}  // namespace zelvo::platform
