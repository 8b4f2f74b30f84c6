#pragma once
// What the panel's windows show, read from their widgets, as the text of the view report: one
// fact per line, its fields separated by tabs.
//
//   caption      <main window's caption>
//   mode         <the chosen item of the trading mode group, or nothing>
//   instrument   <name> <quantity text> <ticked|-> <bold|-> <italic|-> <colour>
//   order        <item text> <icon number> <plain|bold|italic> <colour> <selected|->
//   account      <number> <type> <cash> <free deposit>
//   manual       <status line> <colour>
//   alert        <shown|hidden> <text>
//   log          <a line of the log memo, from its top; at most ten>
//   action       <action> <waiting|done|failed>
//
// Colours are the panel's by name (black, green, red, grey, silver) or #rrggbb.
#include <string>
#include <vector>

namespace zelvo::panel {
class PanelProgram;
}

namespace zelvo::driver {

struct ActionState {
    std::string text;
    std::string state;  // waiting, done or failed
};

std::string viewReport(const panel::PanelProgram& program, const std::vector<ActionState>& actions);

// A colour by the panel's name for it.
std::string colourName(unsigned rgb);

}  // namespace zelvo::driver
