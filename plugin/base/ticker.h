#pragma once
// The rules a ticker text must meet before it is kept anywhere: a ticker goes unquoted into the
// order file, into blank-separated command lines and into FIXML attributes.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo {

constexpr std::size_t kTickerLimit = 20;  // bytes

// The one check for tickers that come from outside (AFL arguments, panel messages, FIXML
// notifications, the order file): 1 to 20 bytes, none of them a blank, a quote, '<', '&' or a
// control byte.
bool validTicker(std::string_view ticker);

// The text that stands for every instrument where a trading flag is set (case counts); never
// an instrument of its own.
inline constexpr std::string_view kAllTickers = "_ALL";

// 0 for a ticker that validTicker accepts, else err::kBadParameter, the code of a refused ticker.
int tickerError(std::string_view ticker);

// The caller's own upper-case copy: at most the first 29 bytes, ASCII letters a-z turned into
// A-Z, every other byte unchanged.
std::string upperTicker(std::string_view text);

// ASCII letters compared without regard to case, every other byte exactly.
bool equalsNoCase(std::string_view a, std::string_view b);

namespace detail {
// No blank, quote, '<', '&' or control byte: a text that stays one token in a line of ours and
// needs no escaping anywhere.
bool plainText(std::string_view text);
}  // namespace detail

}  // namespace zelvo
