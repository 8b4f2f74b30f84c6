#include "platform/ini_file.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace zelvo::platform {
namespace fs = std::filesystem;

namespace {

// The file as lines (without their ends), kept verbatim so that a write changes only its line.
struct IniText {
    std::vector<std::string> lines;
    bool crlf = false;  // line ends of the file as found; new files get LF

    static IniText parse(std::string_view text) {
        IniText ini;
        auto firstEnd = text.find('\n');
        ini.crlf = firstEnd != std::string_view::npos && firstEnd > 0 && text[firstEnd - 1] == '\r';
        while (!text.empty()) {
            auto end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ini.lines.emplace_back(line);
        }
        return ini;
    }

    std::string text() const {
        std::string out;
        for (const auto& line : lines) {
            out += line;
            out += crlf ? "\r\n" : "\n";
        }
        return out;
    }
};

// "[name]" gives the trimmed name; any other line gives nothing.
std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    auto close = line.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimBlanks(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// "key = value" with both sides trimmed; comments and lines without '=' are no keys.
std::optional<KeyLine> keyOf(std::string_view line) {
    std::string_view t = trimBlanks(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{trimBlanks(t.substr(0, eq)), trimBlanks(t.substr(eq + 1))};
}

// Where a key is, or where a new one goes.
struct Place {
    std::optional<std::size_t> keyLine;     // the key's line
    std::optional<std::size_t> insertLine;  // after the last non-blank line of the first matching section
};

// The first matching key of any section of that name is the one read and written.
Place locate(const IniText& ini, std::string_view section, std::string_view key) {
    Place place;
    std::optional<std::size_t> firstSection;
    bool inSection = false;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        if (auto name = sectionOf(ini.lines[i])) {
            inSection = equalsIgnoreCase(*name, section);
            if (inSection && !firstSection) firstSection = i;
            continue;
        }
        if (auto k = keyOf(ini.lines[i]); inSection && k && equalsIgnoreCase(k->key, key)) {
            place.keyLine = i;
            return place;
        }
    }
    if (firstSection) {
        std::size_t end = *firstSection + 1;
        for (std::size_t i = end; i < ini.lines.size() && !sectionOf(ini.lines[i]); ++i)
            if (!trimBlanks(ini.lines[i]).empty()) end = i + 1;
        place.insertLine = end;
    }
    return place;
}

// A value written in quotes is read without them.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Line breaks and NULs would split or cut the line they are written into.
std::string oneLine(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n' && c != '\0') out += c;
    return out;
}

std::optional<std::string> lookup(const fs::path& path, std::string_view section, std::string_view key) {
    std::string text;
    if (!readWholeFile(path, text)) return std::nullopt;
    IniText ini = IniText::parse(text);
    Place place = locate(ini, section, key);
    if (!place.keyLine) return std::nullopt;
    // read as the writer writes: a NUL or a line break inside a value is dropped
    const std::string value = oneLine(keyOf(ini.lines[*place.keyLine])->value);
    return std::string(unquote(trimBlanks(value)));
}

}  // namespace

IniFile::IniFile(const fs::path& nameOrPath)
    : path_(resolve(nameOrPath)), inConfigDir_(!nameOrPath.has_parent_path()) {}

fs::path IniFile::resolve(const fs::path& nameOrPath) {
    if (nameOrPath.has_parent_path()) return nameOrPath;
    return userConfigDir() / nameOrPath;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (auto value = lookup(path_, section, key)) return *value;
    return std::string(defaultValue);
}

int IniFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    auto value = lookup(path_, section, key);
    if (!value || value->empty()) return defaultValue;
    std::string_view v = *value;
    bool negative = false;
    if (v.front() == '-' || v.front() == '+') {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    // digits as far as they go, wrapping like the 32-bit arithmetic the callers expect
    std::uint32_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        n = n * 10u + std::uint32_t(c - '0');
    }
    if (negative) n = 0u - n;
    return static_cast<int>(n);
}

Outcome IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    std::string sec = oneLine(section), k = oneLine(key), v = oneLine(value);
    // our own config folder is made on first use; a folder the caller named must exist
    if (inConfigDir_) {
        if (Outcome folder = ensureDirectory(path_.parent_path()); !folder) return folder;
    }

    std::string text;
    if (Outcome read = readWholeFile(path_, text); !read && read.errnum != ENOENT) return read;
    IniText ini = IniText::parse(text);
    Place place = locate(ini, sec, k);
    if (place.keyLine) {
        // the key keeps its spelling and only its value changes
        std::string_view old = ini.lines[*place.keyLine];
        auto eq = old.find('=');
        ini.lines[*place.keyLine] = std::string(old.substr(0, eq + 1)) + v;
    } else if (place.insertLine) {
        ini.lines.insert(ini.lines.begin() + std::ptrdiff_t(*place.insertLine), k + "=" + v);
    } else {
        ini.lines.push_back("[" + sec + "]");
        ini.lines.push_back(k + "=" + v);
    }
    return replaceFileAtomically(path_, ini.text(), std::nullopt);
}

Outcome IniFile::writeInt(std::string_view section, std::string_view key, int value) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return writeString(section, key, std::string_view(buf, std::size_t(end - buf)));
}

}  // namespace zelvo::platform
