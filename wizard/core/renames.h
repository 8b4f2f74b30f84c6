#pragma once
// The generated identifiers against the user's names: whole-word renaming in generated text and
// the "_plug" suffixes that keep generated names apart from the user's.
#include <string>
#include <string_view>

#include "wizard/core/afl_document.h"

namespace zelvo::wizard {

class WizardLists;

// Replaces, in the text of a string list, every case-insensitive occurrence of `word` that has no
// word character right before or after it; the text comes back as a string list gives it (CR LF
// line breaks, one at the end). Returns the number of replacements.
int replaceWord(std::string& listText, std::string_view word, std::string_view replacement);

// Refills the rename list and extends each value with "_plug" while the source holds it as a
// whole word anywhere, comments included.
void resolveRenames(const AflDocument& source, WizardLists& lists);

}  // namespace zelvo::wizard
