/*
 * Formats numbers with std::to_chars, which ignores the locale, so the decimal point stays '.'.
 */
#include "wizard/core/number_format.h"

#include <charconv>

namespace zelvo::wizard {

std::string formatNumber(double value) {
    char buffer[99];
    // The general format with precision 6 matches %lg: for example, 1234567.0 gives 1.23457e+06
    // and 0.5 gives 0.5.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}

std::string formatInteger(std::int64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace zelvo::wizard
