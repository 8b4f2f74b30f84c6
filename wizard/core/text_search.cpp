/*
 * Provides the scans the analysis is built from. Two scans work on plain text with 1-based
 * indexes, and three work on an editor document with 0-based positions, skipping whatever
 * outsideCode reports as comment or string. matchingBracket builds on firstCharOutside, and
 * statementEnd can take the result of findRegions so that brackets inside literals are ignored.
 */
#include "wizard/core/text_search.h"

#include <algorithm>
#include <cstring>

#include "wizard/core/afl_text.h"

namespace zelvo::wizard {

int findCharFrom(std::string_view text, int startIndex, char c) {
    // Indexes below 1 start at the first character. For example, in "abc" with startIndex 2 and
    // 'c', the search starts at offset 1 and returns 3.
    const auto from = static_cast<std::size_t>(std::max(startIndex, 1) - 1);
    const std::size_t at = text.find(c, from);
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

int statementEnd(std::string_view text, int startIndex, char open, std::span<const Region> regions) {
    // Any open other than '(' or '{' counts semicolons as its closers.
    const char close = open == '(' ? ')' : open == '{' ? '}' : ';';
    const auto len = static_cast<long long>(text.size());
    const auto at = [&](long long index) { return text[static_cast<std::size_t>(index - 1)]; };
    int opened = 0;
    int closed = 0;
    const auto inString = [&](long long index) {
        const auto p = static_cast<std::size_t>(index - 1);
        return p < regions.size() && regions[p] == Region::string;
    };
    for (long long i = std::max(startIndex, 1); i < len; ++i) {
        if (inString(i)) continue;
        if (at(i) == open) {
            ++opened;
        } else if (at(i) == close) {
            ++closed;
        }
        if (opened == 0 || opened != closed) continue;
        long long j = i + 1;
        while (j < len && isAflSpace(at(j))) ++j;
        // Only blanks remain: they open and close nothing, so the statement never ends.
        if (j >= len) return -1;
        // In "f(x); g" from index 1 with '(', the ')' at 4 balances, the ';' at 5 follows, the
        // blank at 6 is passed, and 6 is returned.
        if (at(j) != ';') return static_cast<int>(i);
        long long k = j + 1;
        while (k < len && isAflSpace(at(k))) ++k;
        return static_cast<int>(k - 1);
    }
    return -1;
}

int lastOutside(const AflDocument& doc, std::string_view word) {
    const std::string_view t = doc.text();
    if (word.empty() || word.size() >= t.size()) return -1;
    // Searched from the end: the first hit is the last occurrence.
    for (std::size_t p = t.size() - word.size(); p > 0; --p)
        if (matchesAt(t, p, word) && isWholeWordAt(t, p, word.size()) && !outsideCode(doc, static_cast<int>(p)))
            return static_cast<int>(p);
    return -1;
}

int firstCharOutside(const AflDocument& doc, int from, int to, char c) {
    const std::string_view t = doc.text();
    const auto end = static_cast<std::size_t>(std::clamp(to, 0, doc.length()));
    for (auto p = static_cast<std::size_t>(std::max(from, 0)); p < end; ++p) {
        const void* hit = std::memchr(t.data() + p, c, end - p);
        if (!hit) return -1;
        // memchr jumps to the next c. If that c lies in a comment or string, the loop continues
        // from the position after it.
        p = static_cast<std::size_t>(static_cast<const char*>(hit) - t.data());
        if (!outsideCode(doc, static_cast<int>(p))) return static_cast<int>(p);
    }
    return -1;
}

int matchingBracket(const AflDocument& doc, int from, int to, char open) {
    if (from >= to) return -1;
    const char close = open == '{' ? '}' : ')';
    const int first = firstCharOutside(doc, from, to, open);
    if (first < 0) return -1;
    const std::string_view t = doc.text();
    const int end = std::min(to, doc.length());
    int depth = 1;
    // Brackets in comments and strings are skipped. For example, "{a{b}c}" from 0 to 7 returns 6,
    // with depth going 1, 2, 1, 0.
    for (int i = first + 1; i < end; ++i) {
        const char c = t[static_cast<std::size_t>(i)];
        if (c != open && c != close) continue;
        if (outsideCode(doc, i)) continue;
        depth += c == open ? 1 : -1;
        if (depth == 0) return i;
    }
    // The range ran out while brackets were still open.
    return to - 1;
}

}  // namespace zelvo::wizard
