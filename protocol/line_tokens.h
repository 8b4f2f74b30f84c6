#pragma once
// Splitting the lines of our text files into tokens at runs of blanks.
#include <cstddef>
#include <string_view>

namespace zelvo::protocol {

// Space, tab, CR, LF, vertical tab, form feed and NUL separate tokens. NUL is one because a
// command line carries it as a blank: a token read here must reach the panel as one field.
bool isTokenSeparator(char c);

// The token at or after `at` in `line`, moving `at` past it; empty when no token is left.
std::string_view nextToken(std::string_view line, std::size_t& at);

}  // namespace zelvo::protocol
