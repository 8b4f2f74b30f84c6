#pragma once
// Small helpers for FIXML texts as the library handles them: plain substring rules on raw text.
#include <string>
#include <string_view>

namespace zelvo {

// The text up to its first NUL: peers' texts are read as NUL-terminated strings.
std::string untilNul(std::string_view text);

// The text with the value of every Password attribute replaced by asterisks, for the log.
std::string maskPassword(std::string_view text);

}  // namespace zelvo
