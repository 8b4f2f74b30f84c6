#pragma once
// Tickers as the library compares them: upper case, at most 29 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo {

inline constexpr std::size_t kUpperTickerLimit = 29;

// The caller's own copy of the first 29 bytes of `text` (never cutting a UTF-8 character), with
// every ASCII letter a-z turned into A-Z and every other byte unchanged.
std::string upperTicker(std::string_view text);

}  // namespace zelvo
