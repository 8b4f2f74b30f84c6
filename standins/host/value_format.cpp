/*
 * Turns values into the text the host prints: floats through std::to_chars and texts in quotes
 * with escapes, so the output reads back as a script literal.
 */
#include "standins/host/value_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace zelvo::host {

std::string formatNumber(float value) {
    char buffer[64];
    std::to_chars_result r;
    // Whole values under 10^15 go through int64 and print without an exponent, so 40000.0f gives
    // "40000". Fractions, larger values, infinities and NaN take the shortest round-trip float
    // form, such as "12.5".
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15f) {
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    return std::string(buffer, r.ptr);
}

std::string quoteText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size() + 2);
    shown.push_back('"');
    for (char c : text) {
        switch (c) {
        case '"': shown += "\\\""; break;
        case '\\': shown += "\\\\"; break;
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        // Every other byte, non-ASCII UTF-8 bytes included, passes through unchanged.
        default: shown.push_back(c);
        }
    }
    shown.push_back('"');
    return shown;
}

}  // namespace zelvo::host
