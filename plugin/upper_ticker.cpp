/*
 * Builds the comparison form of a ticker: a cut to the length limit that keeps UTF-8 characters
 * whole, then upper-casing of ASCII letters only.
 */
#include "plugin/upper_ticker.h"

#include "plugin/log.h"

namespace zelvo {

std::string upperTicker(std::string_view text) {
    std::string out(cutUtf8(text, kUpperTickerLimit));
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace zelvo
