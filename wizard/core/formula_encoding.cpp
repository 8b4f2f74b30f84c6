/*
 * Decides how a formula file's bytes are read and how generated text is written back. decodeSource
 * tries UTF-8 only when some byte is at or above 0x80, because pure ASCII reads the same either
 * way and is kept as Windows-1250. encodeText reverses the choice for output.
 */
#include "wizard/core/formula_encoding.h"

#include <algorithm>

#include "protocol/text_codec.h"
#include "wizard/core/windows1250.h"

namespace zelvo::wizard {

namespace {

// Bytes that are not UTF-8 decode to U+FFFD, which encodes to other bytes.
bool isUtf8(std::string_view bytes) { return protocol::utf16ToUtf8(protocol::utf8ToUtf16(bytes)) == bytes; }

bool holdsMultiByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

SourceText decodeSource(std::string_view bytes) {
    if (holdsMultiByte(bytes) && isUtf8(bytes)) {
        if (bytes.starts_with(kUtf8Bom)) return {std::string(bytes.substr(kUtf8Bom.size())), TextEncoding::utf8WithBom};
        return {std::string(bytes), TextEncoding::utf8};
    }
    return {windows1250ToUtf8(bytes), TextEncoding::windows1250};
}

std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::windows1250:
            return utf8ToWindows1250(text);
        case TextEncoding::utf8:
            return std::string(text);
        case TextEncoding::utf8WithBom:
            return std::string(kUtf8Bom) + std::string(text);
    }
    // Reached only for a value outside the three enumerators; fitsEncoding then reports the text
    // as unwritable.
    return std::nullopt;
}

bool fitsEncoding(std::string_view text, TextEncoding encoding) { return encodeText(text, encoding).has_value(); }

}  // namespace zelvo::wizard
