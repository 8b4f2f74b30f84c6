#pragma once
// ASCII-only case folding for names that match without regard to case (registry keys, INI keys).
// Bytes of multi-byte UTF-8 characters are compared as they are.
#include <algorithm>
#include <string_view>

namespace zelvo::platform {

constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Order without regard to case (ASCII letters folded, other bytes by value), then by bytes, so
// that two texts differing only in case still have a fixed order.
constexpr bool lessIgnoreCase(std::string_view a, std::string_view b) {
    const auto folded = [](char x, char y) {
        return static_cast<unsigned char>(asciiLower(x)) < static_cast<unsigned char>(asciiLower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
    return a < b;
}

constexpr bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Blanks and tabs (and a stray CR) off both ends.
constexpr std::string_view trimBlanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\f\v";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

}  // namespace zelvo::platform
