#include "wizard/core/afl_document.h"

#include <algorithm>

#include "wizard/core/afl_text.h"
#include "wizard/core/string_list.h"

namespace zelvo::wizard {

void AflDocument::setText(std::string text) {
    text_ = withCrLf(std::move(text));
    colours_.assign(text_.size(), colour::black);
    styles_.assign(text_.size(), FontStyle::regular);
}

int AflDocument::lineCount() const { return wizard::lineCount(text_); }

int AflDocument::find(std::string_view word, int from, int length, bool wholeWord) const {
    if (from < 0) from = 0;
    if (length <= 0) return -1;
    const auto start = static_cast<std::size_t>(from);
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

void AflDocument::setRangeStyle(int position, int length, Rgb colour, FontStyle style) {
    const long long first = std::max(position, 0);
    const long long last = std::min<long long>(static_cast<long long>(position) + std::max(length, 0), this->length());
    if (first >= last) return;
    std::fill(colours_.begin() + first, colours_.begin() + last, colour);
    std::fill(styles_.begin() + first, styles_.begin() + last, style);
}

}  // namespace zelvo::wizard
