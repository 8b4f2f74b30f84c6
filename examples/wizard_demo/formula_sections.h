#pragma once
// The parts of a generated formula the demo shows a trader: its head (the header and the
// variables it defines) and the buy and sell sections the wizard inserted, with line numbers.
#include <string>
#include <vector>

namespace zelvo::wizard::demo {

struct NumberedLine {
    int number;  // 1-based, as an editor counts
    std::string text;
};

// The formula's lines (CR LF or LF breaks).
std::vector<std::string> formulaLines(const std::string& text);

// From the first line to the end of the wizard's variables (two empty lines, or a function the
// wizard defines, follow them): the header, the one-time section and the variables.
std::vector<NumberedLine> formulaHead(const std::vector<std::string>& lines);

// The section whose statement starts with `opening` ("if(mBuy", "if(mSell"): its comment line
// above, the statement and its block to the closing brace; empty when the formula has none.
std::vector<NumberedLine> insertedSection(const std::vector<std::string>& lines, const std::string& opening);

}  // namespace zelvo::wizard::demo
