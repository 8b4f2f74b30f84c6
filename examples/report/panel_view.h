#pragma once
// What the control panel showed, from the view report panel-driver writes (one fact per line,
// fields separated by tabs), told window by window.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::demo {

// The view report's lines of one kind ("order", "account" ...), each split into its fields (the
// kind itself left out), in the report's order.
std::vector<std::vector<std::string>> viewLines(std::string_view view, std::string_view kind);

void writePanelView(std::string_view view, std::ostream& out);

}  // namespace zelvo::demo
