/*
 * Screens a loaded formula. It notes a missing Buy or Sell definition, then looks for plugin
 * calls. When any are found, it wraps the list in a heading and closing notes and refuses the
 * source. It also tests whether a text can sit inside a string literal.
 */
#include "wizard/core/source_check.h"

#include <algorithm>

#include "wizard/core/call_search.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {

bool checkSource(const AflDocument& source, WizardLists& lists) {
    auto& notes = lists.foundCalls();
    // The list is cleared first so notes from an earlier source never remain.
    notes.clear();
    // whole words anywhere, comments and strings included
    if (source.find("Buy", 0, source.length(), true) < 0)
        notes.emplace_back("W oryginalnym kodzie AFL brakuje definicji sygnału BUY!");
    if (source.find("Sell", 0, source.length(), true) < 0)
        notes.emplace_back("W oryginalnym kodzie AFL brakuje definicji sygnału SELL!");
    // Missing Buy or Sell only adds notes; with no plugin calls the source is still accepted.
    if (findPluginCalls(source, lists) == 0) return true;

    // The heading goes before everything already listed, the Buy and Sell notes included.
    notes.insert(notes.begin(), {"", "W oryginalnum kodzie AFL znaleziono wywołania następujących funkcji plugina:"});
    notes.insert(notes.end(), {"", "Należy usunąć wszelkie odwołania do funkcji plugina", "",
                               "Skrypt AFL nie może być redagowany za pomocą tego edytora!"});
    return false;
}

bool fitsStringLiteral(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass, so letters that the source's code page encodes above ASCII
        // stay allowed.
        return c == '"' || c == '\\' || b < 0x20 || b == 0x7F;
    });
}

}  // namespace zelvo::wizard
