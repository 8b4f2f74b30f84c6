#pragma once
// Colouring of an editor like a code editor: comments green italic, strings maroon, AFL names
// blue, language words black bold, the library's functions red, generated identifiers olive. The
// green of comments and the mark of string literals are the state every search of the analysis
// reads. Where comments and strings lie follows from the text alone (text_regions.h).
#include <string_view>
#include <vector>

#include "wizard/core/afl_document.h"
#include "wizard/core/text_regions.h"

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

// Block comments in `colour`, line comments always green.
void colourComments(AflDocument& doc, Rgb colour, FontStyle style);

// String literals, quotes included; they are marked as such for the searches.
void colourStrings(AflDocument& doc, Rgb colour, FontStyle style);

// Every whole-word occurrence of `word` that does not start inside a comment.
void colourWord(AflDocument& doc, std::string_view word, Rgb colour, FontStyle style);

}  // namespace zelvo::wizard
