/*
 * Applies whole-word matching to plain text for two jobs. One rewrites a single word throughout a
 * string list's text. The other lengthens each rename value until it no longer clashes with a word
 * in the loaded source. Both rest on findText and the word helpers from afl_text.
 */
#include "wizard/core/renames.h"

#include <unordered_set>

#include "wizard/core/afl_text.h"
#include "wizard/core/string_list.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {

int replaceWord(std::string& listText, std::string_view word, std::string_view replacement) {
    std::string out;
    out.reserve(listText.size());
    int count = 0;
    std::size_t from = 0;
    // Each search reads the original text and starts just past the previous match, so matches
    // never overlap and replaced text is never searched again.
    for (int p = findText(listText, word, 0, false); p >= 0; p = findText(listText, word, from, false)) {
        const auto at = static_cast<std::size_t>(p);
        out.append(listText, from, at - from);
        if (isWholeWordAt(listText, at, word.size())) {
            out += replacement;
            ++count;
        } else {
            // A match inside a longer word, such as the word inside a longer identifier, is copied
            // unchanged.
            out.append(listText, at, word.size());
        }
        from = at + word.size();
    }
    out.append(listText, from);
    // The rebuilt text goes back through listText so its line breaks come out as a string list
    // gives them.
    listText = wizard::listText(out);
    return count;
}

void resolveRenames(const AflDocument& source, WizardLists& lists) {
    // Every value is a plain word, so the source's word runs tell at once whether it occurs.
    const std::string_view t = source.text();
    std::unordered_set<std::string> words;
    // The set of lowered word runs is built once, so each test of a plain word is a lookup instead
    // of a new search.
    forEachWordRun(t, [&](std::size_t a, std::size_t b) { words.insert(asciiLowered(t.substr(a, b - a))); });
    const auto occurs = [&](const std::string& value) {
        if (isPlainWord(value)) return words.count(asciiLowered(value)) > 0;
        return findText(t, value, 0, true) >= 0;
    };
    for (auto& pair : lists.buildRenameList(true))
        while (occurs(pair.value)) pair.value += "_plug";
}

}  // namespace zelvo::wizard
