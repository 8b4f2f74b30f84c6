// Private-profile INI files of any content: reads take every file, a write reads back as it
// would from a file of its own, and every other key keeps its value.
#include <string>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "platform/ascii_text.h"
#include "platform/ini_file.h"

using namespace zelvo;

namespace {

// Section and key names come from our code (control names): plain words.
std::string plainName(std::string_view bytes, std::string_view fallback) {
    std::string name;
    for (const char c : bytes)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') name += c;
    return name.empty() ? std::string(fallback) : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string section = plainName(input.upTo('\0'), "Main");
    const std::string key = plainName(input.upTo('\0'), "Key");
    const std::string_view value = input.upTo('\0');
    const std::string otherSection = plainName(input.upTo('\0'), "Main");
    const std::string otherKey = plainName(input.upTo('\0'), "Other");
    const std::string_view content = input.rest();

    const auto path = fuzz::scratchDir() / "fuzz.ini";
    fuzz::writeFile(path, content);
    platform::IniFile ini(path);
    constexpr std::string_view kNone = "\x01none";
    ini.readString(section, key, kNone);
    ini.readInt(section, key, -7);
    const std::string otherBefore = ini.readString(otherSection, otherKey, kNone);
    const int otherIntBefore = ini.readInt(otherSection, otherKey, -7);

    FUZZ_CHECK(ini.writeString(section, key, value));
    const std::string written = ini.readString(section, key, kNone);

    const auto freshPath = fuzz::scratchDir() / "fresh.ini";
    std::error_code ec;
    std::filesystem::remove(freshPath, ec);
    platform::IniFile fresh(freshPath);
    FUZZ_CHECK(fresh.writeString(section, key, value));
    FUZZ_CHECK(written == fresh.readString(section, key, kNone));
    FUZZ_CHECK(ini.readInt(section, key, -7) == fresh.readInt(section, key, -7));

    if (!platform::equalsIgnoreCase(section, otherSection) || !platform::equalsIgnoreCase(key, otherKey)) {
        FUZZ_CHECK(ini.readString(otherSection, otherKey, kNone) == otherBefore);
        FUZZ_CHECK(ini.readInt(otherSection, otherKey, -7) == otherIntBefore);
    }
    return 0;
}
