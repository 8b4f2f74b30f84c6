/*
 * Builds and installs a freedesktop menu entry for the program. desktopEntryText refuses a path
 * with control characters, quotes the path for Exec and escapes the working folder as a string
 * value. addStartMenuEntry then writes the entry into the user's applications folder. Exec quoting
 * runs first and string-value escaping second, so every backslash added for Exec is doubled again.
 */
#include "wizard/core/desktop_entry.h"

#include "platform/file_io.h"
#include "platform/paths.h"
#include "wizard/core/program_info.h"

namespace zelvo::wizard {

std::filesystem::path applicationsFolder() { return platform::userDataHome() / "applications"; }

std::string desktopStringValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string desktopExecValue(std::string_view program) {
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // a lone '%' would start a field code
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // Example: the path /x$y becomes "/x\$y" after quoting, then "/x\\$y" once the string-value
    // step doubles the backslash.
    return desktopStringValue(quoted);
}

std::optional<std::string> desktopEntryText(const std::filesystem::path& program, std::string& error) {
    const std::string path = program.string();
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            error = "The program's path holds a control character, which a menu entry cannot name: " + path;
            return std::nullopt;
        }
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(kProgramName) + "\n"
           "Exec=" + desktopExecValue(path) + "\n"
           "Path=" + desktopStringValue(program.parent_path().string()) + "\n"
           "Terminal=false\n";
}

bool addStartMenuEntry(const std::filesystem::path& program, std::string& error) {
    const std::optional<std::string> text = desktopEntryText(program, error);
    if (!text) return false;
    const std::filesystem::path folder = applicationsFolder();
    platform::Outcome written = platform::ensureDirectory(folder);
    // The file is written only when the folder exists or was created; the message of whichever
    // step failed goes into error.
    if (written) written = platform::replaceFileAtomically(folder / kDesktopEntryFile, *text, std::nullopt);
    if (!written) error = written.error;
    return written.ok;
}

}  // namespace zelvo::wizard
