/*
 * Keeps the text and its three per-character arrays (colour, style, string mark) the same length:
 * setText sizes all of them, and every reader and writer checks or clips positions against
 * length() before indexing.
 */
#include "wizard/core/afl_document.h"

#include <algorithm>

#include "wizard/core/afl_text.h"
#include "wizard/core/string_list.h"

namespace zelvo::wizard {

void AflDocument::setText(std::string text) {
    text_ = withCrLf(std::move(text));
    // Sized after the CR LF conversion, since withCrLf may make the text longer.
    colours_.assign(text_.size(), colour::black);
    styles_.assign(text_.size(), FontStyle::regular);
    inString_.assign(text_.size(), 0);
}

int AflDocument::lineCount() const { return wizard::lineCount(text_); }

int AflDocument::find(std::string_view word, int from, int length, bool wholeWord) const {
    if (from < 0) from = 0;
    if (length <= 0) return -1;
    const auto start = static_cast<std::size_t>(from);
    // Computed in size_t, so from + length cannot overflow int; findText clips end to the text.
    const std::size_t end = start + static_cast<std::size_t>(length);
    return findText(text_, word, start, end, wholeWord);
}

Rgb AflDocument::colourAt(int position) const {
    if (position < 0 || position >= length()) return colour::black;
    return colours_[static_cast<std::size_t>(position)];
}

FontStyle AflDocument::styleAt(int position) const {
    if (position < 0 || position >= length()) return FontStyle::regular;
    return styles_[static_cast<std::size_t>(position)];
}

std::pair<long long, long long> AflDocument::clipped(int position, int length) const {
    const long long size = this->length();
    const long long first = std::clamp<long long>(position, 0, size);
    // Computed in long long so position + length cannot overflow. Example with size 10: position
    // 8, length 5 gives [8, 10); position -3, length 5 gives [0, 2); a negative length gives an
    // empty range.
    const long long last = std::clamp<long long>(static_cast<long long>(position) + std::max(length, 0), first, size);
    return {first, last};
}

void AflDocument::setRangeStyle(int position, int length, Rgb colour, FontStyle style) {
    const auto [first, last] = clipped(position, length);
    std::fill(colours_.begin() + first, colours_.begin() + last, colour);
    std::fill(styles_.begin() + first, styles_.begin() + last, style);
}

void AflDocument::markString(int position, int length) {
    const auto [first, last] = clipped(position, length);
    std::fill(inString_.begin() + first, inString_.begin() + last, 1);
}

bool AflDocument::insideString(int position) const {
    return position >= 0 && position < length() && inString_[static_cast<std::size_t>(position)] != 0;
}

}  // namespace zelvo::wizard
