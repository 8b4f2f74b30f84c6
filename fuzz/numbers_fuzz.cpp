// Numbers of files, command lines and panel messages: the readers take any text, and what our
// writers make of a number reads back as that number.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "protocol/numbers.h"

using namespace zelvo::protocol;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    parseIntPrefix(text);
    const double prefix = parseDoublePrefix(text);
    FUZZ_CHECK(std::isfinite(prefix));

    if (const auto strict = parseIntStrict(text)) {
        FUZZ_CHECK(parseIntStrict(formatInt(*strict)) == *strict);
        FUZZ_CHECK(parseIntPrefix(formatInt(*strict)) == *strict);
    }
    if (const auto strict = parseDoubleStrict(text)) {
        FUZZ_CHECK(std::isfinite(*strict));
        FUZZ_CHECK(parseDoubleStrict(formatShortest(*strict)) == *strict);
        // the fixed forms of files and command lines read back as what they show
        const std::string fixed = formatFixed(*strict, 4);
        FUZZ_CHECK(parseDoubleStrict(fixed).has_value());
        FUZZ_CHECK(parseDoublePrefix(fixed) == *parseDoubleStrict(fixed));
    }

    // every finite double written by our writers reads back
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) {
            const std::string shortest = formatShortest(value);
            FUZZ_CHECK(parseDoubleStrict(shortest) == value);
            FUZZ_CHECK(parseDoublePrefix(shortest) == value);
            FUZZ_CHECK(parseDoubleStrict(formatFixed(value, 4)).has_value());
        }
    }
    return 0;
}
