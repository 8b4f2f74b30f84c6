#pragma once
// Conversions between our 8-bit texts (UTF-8) and the UTF-16LE of the command channel, and the
// byte-counted cutting of texts to field limits.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo::protocol {

// UTF-8 to UTF-16. A byte sequence that is not valid UTF-8 gives U+FFFD per bad byte, so a
// stray byte never swallows the characters after it.
std::u16string utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8. A lone surrogate gives U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// The text as it comes out of the command channel's UTF-16: every byte that is no part of a
// UTF-8 character becomes U+FFFD, everything else stays.
std::string asChannelCarriesIt(std::string_view text);

// Appends the UTF-16 code units as little-endian byte pairs.
void appendUtf16LE(std::string& out, std::u16string_view text);

// The longest prefix of `text` of at most `maxBytes` bytes that does not end inside a UTF-8
// character (field limits count bytes and never cut a character).
std::string_view cutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace zelvo::protocol
