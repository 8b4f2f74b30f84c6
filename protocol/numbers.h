#pragma once
// Locale-independent numbers for files and the command channel: a program that called setlocale
// must still write "123.4500", never "123,4500".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::protocol {

// "%d"
std::string formatInt(std::int64_t value);
void appendInt(std::string& out, std::int64_t value);

// "%.Nf": fixed notation with `decimals` digits after a point.
std::string formatFixed(double value, int decimals);
void appendFixed(std::string& out, double value, int decimals);

// The shortest plain decimal that reads back as the same double ("12.5", "0", "-2", "100000",
// "0.0001"): never an exponent.
std::string formatShortest(double value);

// "%.Ng" (precision 1..17): at most `precision` significant digits, trailing zeros dropped, an exponent only for
// very large or small values ("120.5", "0", "1e+15").
std::string formatGeneral(double value, int precision);

// The integer at the start of `text` (optional sign, then digits), as "%d" reads it; 0 when the
// text does not start with a number or the number does not fit in 32 bits.
std::int32_t parseIntPrefix(std::string_view text);

// The decimal number at the start of `text`; 0 when there is none or it is not finite.
double parseDoublePrefix(std::string_view text);

// The whole text (blanks around it allowed) as a decimal integer, or nothing.
std::optional<std::int32_t> parseIntStrict(std::string_view text);

// The whole text (blanks around it allowed) as a finite decimal number, or nothing.
std::optional<double> parseDoubleStrict(std::string_view text);

}  // namespace zelvo::protocol
