// The UTF-8 and UTF-16 conversions of the command channel and the byte-counted cut of field
// limits, over any bytes a peer or a file may hold.
#include <string>

#include "fuzz/fuzz_support.h"
#include "protocol/command_line.h"
#include "protocol/text_codec.h"

using namespace zelvo::protocol;

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the character a lead byte starts (1 for anything that starts none).
std::size_t sequenceLength(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// The cut keeps every byte up to the limit but those of one character the limit would split.
void checkCut(std::string_view text, std::size_t limit) {
    const std::string_view cut = cutUtf8(text, limit);
    FUZZ_CHECK(text.starts_with(cut));
    FUZZ_CHECK(cut.size() <= limit);
    if (text.size() <= limit) {
        FUZZ_CHECK(cut.size() == text.size());
        return;
    }
    if (cut.size() == limit) return;
    const std::size_t start = cut.size();
    FUZZ_CHECK(limit - start < 4);
    FUZZ_CHECK(start + sequenceLength(text[start]) > limit);
    for (std::size_t i = start + 1; i < limit; ++i) FUZZ_CHECK(isContinuation(text[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelvo::fuzz::FuzzInput input(data, size);
    const std::size_t limit = input.byte() % 32;
    const std::string_view text = input.rest();

    checkCut(text, limit);
    for (const std::size_t fieldLimit : {1, 2, 11, 19, 20, 29}) checkCut(text, fieldLimit);

    // any bytes decode; what they decode to is valid UTF-16 and survives a round trip
    const std::u16string units = utf8ToUtf16(text);
    const std::string utf8 = utf16ToUtf8(units);
    FUZZ_CHECK(utf8ToUtf16(utf8) == units);
    FUZZ_CHECK(utf16ToUtf8(utf8ToUtf16(utf8)) == utf8);

    // the same bytes taken as UTF-16LE units, lone surrogates included
    std::u16string raw;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        raw.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                            static_cast<unsigned char>(text[i + 1]) << 8));
    const std::string fromRaw = utf16ToUtf8(raw);
    FUZZ_CHECK(utf16ToUtf8(utf8ToUtf16(fromRaw)) == fromRaw);

    const std::string safe = sanitizeCommandText(text);
    FUZZ_CHECK(safe.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    return 0;
}
