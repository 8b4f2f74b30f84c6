#pragma once
// Splitting the lines of our text files into tokens at runs of blanks.
#include <cstddef>
#include <string_view>

namespace zelvo::protocol {

// Space, tab, CR, LF, vertical tab and form feed separate tokens.
bool isTokenSeparator(char c);

// The token at or after `at` in `line`, moving `at` past it; empty when no token is left.
std::string_view nextToken(std::string_view line, std::size_t& at);

}  // namespace zelvo::protocol
