#pragma once
// Numbers as the generated formula writes them: whatever the process locale, '.' is the decimal
// point, because the formula is read by the charting host, not by a person.
#include <cstdint>
#include <string>

namespace zelvo::wizard {

// C's "%lg": six significant digits, exponent form for large and small magnitudes (2.5e+06).
std::string formatNumber(double value);

// C's "%i".
std::string formatInteger(std::int64_t value);

}  // namespace zelvo::wizard
