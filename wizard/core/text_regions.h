#pragma once
// Where a formula's comments and string literals lie, found from its text alone. Block comments
// run from "/*" to the first "*/" after it, at most as many as the text has lines, and start
// inside line comments too; a line comment runs from "//" to its line's end, except that a "//"
// inside a block comment keeps the rest of its line from starting one. A string literal runs from
// a double quote to the next one on its line that no backslash escapes; a quote with none after it
// starts nothing. Nothing starts inside a string literal, and no string starts inside a comment.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zelvo::wizard {

enum class Region : std::uint8_t { code, blockComment, lineComment, string };

struct TextRegions {
    std::vector<Region> at;          // the region of every character
    int blockComments = 0;           // block comments found
    bool blockBoundReached = false;  // the line count kept a "/*" from starting one

    bool insideComment(std::size_t p) const { return at[p] == Region::blockComment || at[p] == Region::lineComment; }
    bool insideString(std::size_t p) const { return at[p] == Region::string; }
};

TextRegions findRegions(std::string_view text);

// The quote closing the string literal that the quote at `open` starts: the next quote on the
// line that no backslash escapes; npos when the line ends first.
std::size_t closingQuote(std::string_view text, std::size_t open);

}  // namespace zelvo::wizard
