#pragma once
// Small text checks the tests share.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::test {

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// How often `part` occurs in `text`, occurrences not overlapping.
inline std::size_t countOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// How many of `lines` equal `line`.
inline std::size_t countOf(const std::vector<std::string>& lines, std::string_view line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace zelvo::test
