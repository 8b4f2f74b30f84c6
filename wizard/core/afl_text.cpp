/*
 * Implements the ASCII case-insensitive matching: findText scans for the word's first character in
 * either case, confirms the whole word with matchesAt, and optionally checks the boundaries with
 * isWholeWordAt.
 */
#include "wizard/core/afl_text.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_text.h"

namespace zelvo::wizard {

using platform::asciiLower;

bool matchesAt(std::string_view text, std::size_t pos, std::string_view word) {
    // Written as a subtraction so pos + word.size() cannot overflow; a pos past the end never
    // matches.
    if (pos > text.size() || text.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (asciiLower(text[pos + i]) != asciiLower(word[i])) return false;
    return true;
}

bool isWholeWordAt(std::string_view text, std::size_t pos, std::size_t length) {
    if (pos > 0 && isWordChar(text[pos - 1])) return false;
    const std::size_t after = pos + length;
    // A match reaching the text's end is bounded there.
    return after >= text.size() || !isWordChar(text[after]);
}

namespace {

// The next place at or after `from` (below `last`) holding `c` in either case.
const char* nextOfEitherCase(const char* from, const char* last, char c) {
    const char lower = asciiLower(c);
    const char upper = (lower >= 'a' && lower <= 'z') ? char(lower - 'a' + 'A') : lower;
    // A non-letter has one case, so memchr can scan for that byte directly.
    if (lower == upper) {
        const void* hit = std::memchr(from, lower, static_cast<std::size_t>(last - from));
        return hit ? static_cast<const char*>(hit) : last;
    }
    return std::find_if(from, last, [=](char x) { return x == lower || x == upper; });
}

}  // namespace

int findText(std::string_view text, std::string_view word, std::size_t from, std::size_t end,
             bool wholeWord) {
    end = std::min(end, text.size());
    if (word.empty() || from >= end || end - from < word.size()) return -1;
    const char* base = text.data();
    // Example: end 10 and a 3-letter word: the last start is 7, so last points at base + 8.
    const char* last = base + (end - word.size()) + 1;  // one past the last possible start
    for (const char* p = base + from; p < last; ++p) {
        p = nextOfEitherCase(p, last, word[0]);
        // last means no start candidate remains; after a failed match the loop's ++p steps past
        // that candidate.
        if (p == last) break;
        const auto pos = static_cast<std::size_t>(p - base);
        if (matchesAt(text, pos, word) && (!wholeWord || isWholeWordAt(text, pos, word.size())))
            return static_cast<int>(pos);
    }
    return -1;
}

bool isPlainWord(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), isWordChar);
}

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = platform::asciiLower(c);
    return out;
}

}  // namespace zelvo::wizard
