/*
 * Turns command text into UTF-16LE line bytes with CR, LF and NUL blanked, and collects several
 * framed lines in one buffer while recording where each one ends.
 */
#include "protocol/command_line.h"

#include <algorithm>

#include "protocol/text_codec.h"

namespace zelvo::protocol {

void appendSanitized(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    for (std::size_t i = start; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '\r' || c == '\n' || c == '\0') out[i] = ' ';
    }
}

std::string sanitizeCommandText(std::string_view text) {
    std::string out;
    appendSanitized(out, text);
    return out;
}

std::string frameCommandLine(std::string_view text) {
    std::string bytes;
    appendCommandLine(bytes, text);
    return bytes;
}

void appendCommandLine(std::string& out, std::string_view text) {
    // Any byte of 0x80 or more sends the whole text through the UTF-8 to UTF-16 conversion
    // instead.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        // every character one UTF-16 unit: the byte, then 0 (most lines are ASCII)
        out.reserve(out.size() + 2 * text.size() + 6);
        for (char c : text) {
            out += (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
            out += '\0';
        }
    } else {
        appendUtf16LE(out, utf8ToUtf16(sanitizeCommandText(text)));
    }
    // Six bytes: a blank, LF and U+0000, each written as one little-endian unit.
    out.append(" \0\n\0\0\0", 6);
}

void FramedCommandLines::add(std::string_view text) {
    appendCommandLine(bytes_, text);
    ends_.push_back(bytes_.size());
}

void FramedCommandLines::clear() {
    bytes_.clear();
    ends_.clear();
}

std::size_t FramedCommandLines::wholeWithin(std::size_t sentBytes) const {
    // ends_ only grows, so upper_bound counts the ends at or below sentBytes; with ends 10 and 22,
    // 21 sent bytes give 1 and 22 give 2.
    return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), sentBytes) - ends_.begin());
}

}  // namespace zelvo::protocol
