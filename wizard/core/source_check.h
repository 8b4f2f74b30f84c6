#pragma once
// The check of a loaded source formula: a formula that already calls the library's functions
// cannot be wrapped a second time. Also what makes a ticker or an account text fit to be written
// into the generated formula.
#include <string_view>

#include "wizard/core/afl_document.h"

namespace zelvo::wizard {

class WizardLists;

inline constexpr std::string_view kPluginCallsFound =
    "Znaleziono odwołania do funkcji plugina!\r\nSkrypt AFL nie może być redagowany za pomocą tego edytora!";

// `source` must be coloured (comments are known by their colour). Fills the found-calls list:
// after a refusal it holds the notes the user is shown, line by line. true when accepted.
bool checkSource(const AflDocument& source, WizardLists& lists);

// A ticker or an account goes into the formula inside a string literal: a quote or a backslash
// would end or bend the literal and a control character break the line, so a text holding any of
// them is no answer.
bool fitsStringLiteral(std::string_view text);

}  // namespace zelvo::wizard
