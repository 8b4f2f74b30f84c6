#pragma once
// The clear-protections dialog without its widgets: the list it shows, rebuilt from the main
// window's instrument rows at every opening, and the messages its confirmation sends.
#include <string>
#include <vector>

#include "panel/core/instrument_rows.h"

namespace zelvo::panel {

inline constexpr char kClearProtectionsCaption[] = "Wyczyść ustawienia zabezpieczeń";

// The instruments' captions, sorted by text (letter case aside), none of them ticked yet.
std::vector<std::string> protectionRows(const InstrumentRows& rows);

// One CM_RES_SEC per ticked row, in the list's order; `ticked` holds a flag per row of `rows`.
std::vector<std::string> resetProtectionMessages(const std::vector<std::string>& rows,
                                                 const std::vector<bool>& ticked);

}  // namespace zelvo::panel
