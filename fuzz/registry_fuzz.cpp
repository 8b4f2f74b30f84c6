// The registry store of any content: reads take every file, a stored value reads back exactly
// (whatever bytes its key, name and text hold), and every other value keeps its own.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/ascii_text.h"
#include "platform/registry.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    // Five NUL-ended fields name the value under test and a second value, and the bytes after them
    // become the whole store file.
    const std::string_view key = input.upTo('\0');
    const std::string_view name = input.upTo('\0');
    const std::string_view text = input.upTo('\0');
    const std::string_view otherKey = input.upTo('\0');
    const std::string_view otherName = input.upTo('\0');
    const std::string_view content = input.rest();

    const auto store = fuzz::scratchDir() / "registry";
    fuzz::writeFile(store, content);
    platform::Registry registry(store);
    // These reads of a store of any content only have to return; their results are not checked.
    registry.keyExists(key);
    registry.getDword(key, name);
    registry.getString(key, name);
    // The second value's state before any write, which the writes below must leave as it was.
    const auto otherText = registry.getString(otherKey, otherName);
    const auto otherDword = registry.getDword(otherKey, otherName);
    // When key and name both match letter case aside, the second value is the one written, so its
    // checks are skipped.
    const bool same = platform::equalsIgnoreCase(key, otherKey) && platform::equalsIgnoreCase(name, otherName);

    FUZZ_CHECK(registry.setString(key, name, text));
    FUZZ_CHECK(registry.getString(key, name) == std::string(text));
    FUZZ_CHECK(registry.keyExists(key));
    if (!same) {
        FUZZ_CHECK(registry.getString(otherKey, otherName) == otherText);
        FUZZ_CHECK(registry.getDword(otherKey, otherName) == otherDword);
    }

    // The product wraps at 32 bits: a text of 1 byte gives 2654435761, and one of 2 bytes gives
    // 5308871522 - 4294967296 = 1013904226.
    const std::uint32_t number = static_cast<std::uint32_t>(text.size()) * 2654435761u;
    FUZZ_CHECK(registry.setDword(key, name, number));
    FUZZ_CHECK(registry.getDword(key, name) == number);
    // The number stored under the same name replaces the text, so a string read finds nothing.
    FUZZ_CHECK(!registry.getString(key, name).has_value());

    // After deletion neither kind of read finds the value, and the second value still reads as
    // before.
    FUZZ_CHECK(registry.deleteValue(key, name));
    FUZZ_CHECK(!registry.getDword(key, name).has_value());
    if (!same) FUZZ_CHECK(registry.getString(otherKey, otherName) == otherText);
    return 0;
}
