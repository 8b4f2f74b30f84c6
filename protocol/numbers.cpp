/*
 * Formats and parses numbers with std::to_chars and std::from_chars, which ignore the locale; each
 * formatter writes into a stack buffer and appends the written prefix, and each parser drops an
 * optional leading plus (the strict ones trim blanks first) before converting.
 */
#include "protocol/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace zelvo::protocol {

namespace {

std::string_view trimBlanks(std::string_view text) {
    // Only these four blanks are trimmed, so a NUL or form feed around a number makes the strict
    // parsers answer nothing.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars takes no '+'; the C readers do.
std::string_view dropPlus(std::string_view text) {
    // "+5" becomes "5"; a lone "+", "+-5" and "++5" keep their plus, so from_chars rejects them
    // and a second sign is never accepted.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

void appendInt(std::string& out, std::int64_t value) {
    // 24 bytes hold the longest int64, 20 characters with its minus sign, so to_chars always has
    // room.
    std::array<char, 24> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), result.ptr);
}

std::string formatInt(std::int64_t value) {
    std::string out;
    appendInt(out, value);
    return out;
}

void appendFixed(std::string& out, double value, int decimals) {
    // The largest double in fixed notation takes 309 digits before the point.
    std::array<char, 400> buf{};
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    out.append(buf.data(), result.ptr);
}

std::string formatFixed(double value, int decimals) {
    std::string out;
    appendFixed(out, value, decimals);
    return out;
}

std::string formatShortest(double value) {
    // fixed notation: our readers take no exponent ("1e+05" would not read back)
    std::array<char, 400> buf{};
    // Without a precision, fixed to_chars gives the shortest digits that read back exactly: 1e5
    // gives "100000", 0.1 gives "0.1".
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    return std::string(buf.data(), result.ptr);
}

std::string formatGeneral(double value, int precision) {
    // past 17 digits a double has nothing more to tell; the bound keeps the text in the buffer
    precision = std::clamp(precision, 1, 17);
    std::array<char, 64> buf{};
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, precision);
    return std::string(buf.data(), result.ptr);
}

std::int32_t parseIntPrefix(std::string_view text) {
    text = dropPlus(text);
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no blanks and fails on overflow, so " 12" and "99999999999" both give 0,
    // while "12ab" gives 12.
    return result.ec == std::errc{} ? value : 0;
}

double parseDoublePrefix(std::string_view text) {
    text = dropPlus(text);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::fixed);
    // Fixed format reads no exponent, so "1e5" gives 1; from_chars still accepts "inf" and "nan",
    // which the finiteness test turns into 0.
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

std::optional<std::int32_t> parseIntStrict(std::string_view text) {
    text = dropPlus(trimBlanks(text));
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unlike the prefix readers, every trimmed character must be consumed: " +42 " gives 42, "42x"
    // gives nothing.
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDoubleStrict(std::string_view text) {
    text = dropPlus(trimBlanks(text));
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::fixed);
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace zelvo::protocol
