/*
 * Splits a line into tokens: nextToken skips a run of separators, then takes the run of
 * non-separators after it.
 */
#include "protocol/line_tokens.h"

namespace zelvo::protocol {

bool isTokenSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\0';
}

std::string_view nextToken(std::string_view line, std::size_t& at) {
    while (at < line.size() && isTokenSeparator(line[at])) {
        ++at;
    }
    // At the end of the line start equals the size, so the token comes back empty.
    const std::size_t start = at;
    while (at < line.size() && !isTokenSeparator(line[at])) {
        ++at;
    }
    return line.substr(start, at - start);
}

}  // namespace zelvo::protocol
