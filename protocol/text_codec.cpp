/*
 * Converts between UTF-8 and UTF-16 using one decoder and one encoder. utf8ToUtf16 runs the bytes
 * through decodeUtf8 and splits code points above U+FFFF into surrogate pairs; utf16ToUtf8 joins
 * the pairs again and encodes them through appendUtf8. Invalid input of either kind becomes
 * U+FFFD, so asChannelCarriesIt, a round trip through both, shows what a text becomes after
 * crossing the UTF-16 channel. appendUtf16LE writes code units as byte pairs, and cutUtf8 shortens
 * a text to a byte limit without ending inside a character.
 */
#include "protocol/text_codec.h"

#include <cstdint>

namespace zelvo::protocol {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at text[i]; advances i past it. Invalid input consumes one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte fixes the length, its payload bits and the smallest code point allowed for
    // that length. The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so
    // it gives U+FFFD.
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut short by the end of the text consumes only its lead byte, so the bytes after
    // it are decoded on their own.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogate values and values above U+10FFFF are not characters and also give U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = decodeUtf8(text, i);
        // For example, U+1F600 gives v = 0xF600, then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
        // 0xDE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                    (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                appendUtf8(out, cp);
                ++i;
            } else {
                // A high surrogate not followed by a low one gives U+FFFD, and the next unit is
                // decoded on its own.
                appendUtf8(out, kReplacement);
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string asChannelCarriesIt(std::string_view text) {
    return utf16ToUtf8(utf8ToUtf16(text));
}

void appendUtf16LE(std::string& out, std::u16string_view text) {
    out.reserve(out.size() + 2 * text.size());
    for (const char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
    }
}

std::string_view cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    const auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    // When the byte at the limit starts a character or is ASCII, the prefix already ends on a
    // boundary.
    if (!isContinuation(maxBytes)) {
        return text.substr(0, maxBytes);
    }
    // The limit falls on a continuation byte: drop the one character it belongs to, when its lead
    // byte is among the three bytes before and announces a character that reaches past the limit.
    // Stray continuation bytes are bytes like any other and stay.
    for (std::size_t back = 1; back <= 3 && back <= maxBytes; ++back) {
        const std::size_t start = maxBytes - back;
        if (isContinuation(start)) {
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[start]);
        const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        // Example: "E€" is E then E2 82 AC. With a limit of 2, E2 is found at 1 with length 3; 1 +
        // 3 > 2, so the cut keeps just "E".
        return text.substr(0, start + length > maxBytes ? start : maxBytes);
    }
    // This is reached when every byte within reach before the limit is a continuation byte; such
    // bytes stay.
    return text.substr(0, maxBytes);
}

}  // namespace zelvo::protocol
