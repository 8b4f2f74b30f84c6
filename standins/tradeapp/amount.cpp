/*
 * Converts between decimal text and Amount, an int64 count of ten-thousandths. Input is read with
 * locale-independent std::from_chars, and output is built with integer arithmetic, so no float
 * rounding reaches the printed digits.
 */
#include "standins/tradeapp/amount.h"

#include <charconv>
#include <cmath>

namespace zelvo::tradeapp {

std::optional<Amount> parseAmount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must parse, so trailing junk, NaN and infinity give nothing.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
    if (std::fabs(value) > 1e12) return std::nullopt;
    // Scales and rounds to nearest, so "12.5" becomes 125000. The 10^12 cap keeps the product
    // inside int64.
    return static_cast<Amount>(std::llround(value * static_cast<double>(kAmountScale)));
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    // from_chars does not accept a leading '+', so it is stripped first. A lone '+' then fails as
    // empty.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::string formatAmount(Amount value, int decimals) {
    const bool negative = value < 0;
    // Negation is done in unsigned arithmetic, so the minimum int64 does not overflow.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::uint64_t unit = 10000;
    if (decimals == 2) {
        // Rounds half up on the magnitude, which is away from zero: 125050 becomes 1251 and prints
        // as 12.51.
        magnitude = (magnitude + 50) / 100;
        unit = 100;
    }
    std::uint64_t whole = magnitude / unit;
    std::uint64_t fraction = magnitude % unit;
    // A value rounded to zero gets no sign, so -40 at two decimals prints 0.00.
    std::string out = negative && magnitude != 0 ? "-" : "";
    out += std::to_string(whole);
    out += '.';
    std::string digits = std::to_string(fraction);
    // Pads the fraction with leading zeros: a fraction of 5 at four decimals prints as .0005.
    out.append(static_cast<std::size_t>(decimals == 2 ? 2 : 4) - digits.size(), '0');
    out += digits;
    return out;
}

}  // namespace zelvo::tradeapp
