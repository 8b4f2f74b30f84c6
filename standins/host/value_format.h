#pragma once
// How the host shows values: numbers as AFL prints them, texts quoted on one line.
#include <string>
#include <string_view>

namespace zelvo::host {

// Whole numbers in plain digits (40000, -9000000), others in their shortest exact form (12.5).
std::string formatNumber(float value);

// The text in double quotes; '"' and '\' are escaped, as are line ends and tabs, so the
// shown value stays on its line and reads back as the script's own literal.
std::string quoteText(std::string_view text);

}  // namespace zelvo::host
