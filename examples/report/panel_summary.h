#pragma once
// What the panel received, as the lines the fake panel recorded ("<ms>\t<text>"), told the way
// the control panel would show it: link state, accounts, positions, orders and their changes,
// sounds, errors.
#include <ostream>
#include <string_view>

namespace zelvo::demo {

void writePanelSummary(std::string_view record, std::ostream& out);

}  // namespace zelvo::demo
