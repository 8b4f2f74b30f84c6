#pragma once
// Numbers a person reads or types, in the user's locale (QLocale(): the decimal comma on a Polish
// system). Never for the wire or files: those are locale-independent (protocol/numbers.h).
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::panel {

// The whole text (blanks around it allowed) as a finite number in the user's locale; nothing
// for anything else. Group separators are refused: "12 345,5" would be sent on as a text the
// library cannot read.
std::optional<double> readUserNumber(std::string_view text);

// The general format of the user's locale: up to 15 significant digits, no trailing zeros, no
// group separators (120.5 is "120,5" on a Polish system; 0 and -1 stay "0" and "-1").
std::string formatUserNumber(double value);

}  // namespace zelvo::panel
