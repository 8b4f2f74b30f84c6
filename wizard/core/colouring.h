#pragma once
// Colouring of an editor like a code editor: comments green italic, strings maroon, AFL names
// blue, language words black bold, the library's functions red, generated identifiers olive. The
// green of comments is the state every search of the analysis reads. Colouring works over the
// editor's current colours, so colouring a text a second time can differ from the first.
#include <string_view>
#include <vector>

#include "wizard/core/afl_document.h"

namespace zelvo::wizard {

class WizardLists;

// The colour of a keyword table line's name by its tag: the library's functions red, language
// words black bold, every other name blue.
struct KeywordColour {
    Rgb colour;
    FontStyle style;
};
KeywordColour keywordColour(std::string_view line);

// Comments, strings, then every name of the keyword table in table order and the current
// values of the generated identifiers, outside comments.
void colourEditor(AflDocument& doc, WizardLists& lists);

// Block comments (at most as many as the text has lines) in `colour`, then line comments,
// always green, from the line's first "//" unless it already lies in a coloured comment.
void colourComments(AflDocument& doc, Rgb colour, FontStyle style);

// Quote characters paired in order; a pair whose opening quote is black is coloured.
void colourStrings(AflDocument& doc, Rgb colour, FontStyle style);

// Every whole-word occurrence of `word` that does not start inside a comment.
void colourWord(AflDocument& doc, std::string_view word, Rgb colour, FontStyle style);

// Which characters a freshly set text has inside comments once its comments and strings are
// coloured, and what the block-comment search met.
struct CommentState {
    std::vector<char> inComment;
    int blockComments = 0;           // block comments coloured
    bool blockBoundReached = false;  // the line count stopped the search before the last "/*"
};
CommentState commentState(std::string_view text);

}  // namespace zelvo::wizard
