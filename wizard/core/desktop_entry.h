#pragma once
// The wizard's entry in the user's application menu: a freedesktop desktop entry that starts the
// program in its own folder. The program's path is outside input to the entry's command line, so
// it is quoted by the entry format's rules, and a path that no line of the file can hold is
// refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::wizard {

inline constexpr char kDesktopEntryFile[] = "zelvoABKreator.desktop";

// $XDG_DATA_HOME/applications, where the menu looks for the user's own entries.
std::filesystem::path applicationsFolder();

// A value of the string type: a backslash doubled.
std::string desktopStringValue(std::string_view text);

// The Exec value that starts `program` with no arguments: the path in double quotes, '"', '`', '$'
// and '\' each after a backslash, '%' doubled, then written as a string value.
std::string desktopExecValue(std::string_view program);

// The whole entry; nothing when the path holds a control character (a line break among them),
// with `error` saying so.
std::optional<std::string> desktopEntryText(const std::filesystem::path& program, std::string& error);

// Writes the entry for `program` into applicationsFolder(), created when missing, replacing an
// older one of the same name at once. false with `error` set when nothing was written.
bool addStartMenuEntry(const std::filesystem::path& program, std::string& error);

}  // namespace zelvo::wizard
