#pragma once
// The searches the analysis is built from. On an editor, "inside a comment" is a green character
// and "inside a string" a character of a marked string literal; "outside" is neither: code.
// Positions are 0-based, indexes (of a plain text) 1-based.
#include <span>
#include <string_view>

#include "wizard/core/afl_document.h"
#include "wizard/core/text_regions.h"

namespace zelvo::wizard {

// The index of the first `c` at or after `startIndex`, or -1.
int findCharFrom(std::string_view text, int startIndex, char c);

// The index of the last character of the call statement starting at `startIndex`: through the
// bracket that balances the first `open`, and through a following ';' with the blanks after it
// (the text's last character is never examined), or -1. Brackets inside the string literals of
// `regions` (when given) do not count.
int statementEnd(std::string_view text, int startIndex, char open, std::span<const Region> regions = {});

inline bool insideComment(const AflDocument& doc, int position) { return doc.colourAt(position) == colour::green; }
inline bool outsideCode(const AflDocument& doc, int position) {
    return insideComment(doc, position) || doc.insideString(position);
}

// The last whole-word occurrence of `word` in code, never position 0; -1 when none.
int lastOutside(const AflDocument& doc, std::string_view word);

// The first position p in [from, to) holding `c` in code, or -1.
int firstCharOutside(const AflDocument& doc, int from, int to, char c);

// The bracket closing the first `open` ('{' or '(') in code in [from, to), counting brackets in
// code only; to - 1 when the range ends first; -1 when there is no such `open` or the range is
// empty.
int matchingBracket(const AflDocument& doc, int from, int to, char open);

}  // namespace zelvo::wizard
