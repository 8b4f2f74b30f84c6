/*
 * Marks every character of a formula as code, block comment, line comment or string literal in one
 * left-to-right pass, and counts the block comments it starts. closingQuote tells the pass where a
 * literal ends. Three positions carry state between characters: blockEnd, lineCommentEnd and
 * lineSearch, each an end before which its kind of region still applies.
 */
#include "wizard/core/text_regions.h"

#include <algorithm>

#include "wizard/core/string_list.h"

namespace zelvo::wizard {

namespace {

constexpr auto npos = std::string_view::npos;

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// When find_first_of gives npos, the text's size is used instead, so the last line ends at the end
// of the text.
std::size_t lineEnd(std::string_view text, std::size_t from) { return std::min(text.find_first_of("\r\n", from), text.size()); }

}  // namespace

std::size_t closingQuote(std::string_view text, std::size_t open) {
    for (std::size_t j = open + 1; j < text.size(); ++j) {
        if (isLineBreak(text[j])) return npos;
        if (text[j] == '\\') {
            // An escaped line break leaves the literal unclosed, the same as a bare line break.
            if (j + 1 < text.size() && isLineBreak(text[j + 1])) return npos;
            ++j;
        } else if (text[j] == '"') {
            return j;
        }
    }
    return npos;
}

TextRegions findRegions(std::string_view text) {
    const std::size_t n = text.size();
    TextRegions r;
    r.at.assign(n, Region::code);
    const int bound = lineCount(text);
    std::size_t blockEnd = 0;       // the block comment being passed ends here
    std::size_t lineCommentEnd = 0; // the line comment being passed ends here
    std::size_t lineSearch = 0;     // a "//" before this starts nothing
    for (std::size_t i = 0; i < n;) {
        const bool inBlock = i < blockEnd;
        if (i >= lineSearch && text.compare(i, 2, "//") == 0) {
            const std::size_t end = lineEnd(text, i);
            if (!inBlock) {
                std::fill(r.at.begin() + static_cast<std::ptrdiff_t>(i), r.at.begin() + static_cast<std::ptrdiff_t>(end),
                          Region::lineComment);
                lineCommentEnd = end;
            }
            // This is set even inside a block comment, so no later "//" on the same line starts a
            // line comment.
            lineSearch = end;
        }
        if (!inBlock && text.compare(i, 2, "/*") == 0) {
            if (r.blockComments < bound) {
                const std::size_t close = text.find("*/", i);
                // A block comment that is never closed runs to the end of the text.
                blockEnd = close == npos ? n : close + 2;
                // a line comment it starts in keeps its part of the line
                for (std::size_t k = i; k < blockEnd; ++k)
                    if (r.at[k] == Region::code) r.at[k] = Region::blockComment;
                ++r.blockComments;
            } else {
                r.blockBoundReached = true;
            }
        }
        // The jump below skips a literal's characters, so nothing starts inside one. A quote with
        // no closing quote stays code, and the scan moves on by one character.
        if (!inBlock && i >= lineCommentEnd && text[i] == '"') {
            const std::size_t close = closingQuote(text, i);
            if (close != npos) {
                std::fill(r.at.begin() + static_cast<std::ptrdiff_t>(i), r.at.begin() + static_cast<std::ptrdiff_t>(close) + 1,
                          Region::string);
                i = close + 1;
                continue;
            }
        }
        ++i;
    }
    return r;
}

}  // namespace zelvo::wizard
