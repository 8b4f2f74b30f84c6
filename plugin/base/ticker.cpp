/*
 * Checks and normalises ticker texts byte by byte, with no locale. A ticker is valid when it is
 * non-empty, within kTickerLimit and plain text, and only ASCII a-z are folded.
 */
#include "plugin/base/ticker.h"

#include "plugin/base/errors.h"
#include "protocol/text_codec.h"

namespace zelvo {

namespace detail {
bool plainText(std::string_view text) {
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass, so UTF-8 tickers count as plain; 0x20 and below covers the
        // blank and every control byte.
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '<' || c == '&') return false;
    }
    return true;
}
}  // namespace detail

bool validTicker(std::string_view ticker) {
    return !ticker.empty() && ticker.size() <= kTickerLimit && detail::plainText(ticker);
}

int tickerError(std::string_view ticker) { return validTicker(ticker) ? 0 : err::kBadParameter; }

std::string upperTicker(std::string_view text) {
    // cutUtf8 keeps at most 29 bytes without splitting a character, and only then is case folded.
    std::string out(protocol::cutUtf8(text, 29));
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace zelvo
