#pragma once
// The order file as it stands at the end: one line per order with its final state.
#include <ostream>
#include <string_view>

namespace zelvo::demo {

void writeOrderFileSummary(std::string_view fileText, std::ostream& out);

}  // namespace zelvo::demo
