#pragma once
// The checks of the ticker and account arguments that the AFL functions share.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

struct Parts;

// The ticker an AFL function works on: the argument upper-cased, or the chart's ticker when the
// argument is empty. Refused (nothing, lastError -16, a level-1 log line) when the argument is
// longer than 20 bytes or the result is no usable ticker (validTicker), also when the chart gives
// none; lastError 0 otherwise. Calls the host for an empty argument: never hold the state lock.
std::optional<std::string> checkTicker(Parts& parts, std::string_view argument);

// As checkTicker, but lastError is left as it is when the ticker is accepted (kivMode,
// kivAddTicker, which do not report success through it).
std::optional<std::string> tickerArgument(Parts& parts, std::string_view argument);

// The account an AFL function works on for `ticker`: the argument as given, or the number of
// the account accountFor chooses when the argument is empty. Refused (nothing) when the argument
// is longer than 20 bytes or no usable account number (lastError -11), or when it is empty and no
// account fits the ticker (lastError -16); each refusal is logged at level 1. lastError 0
// otherwise.
std::optional<std::string> checkAccount(Parts& parts, std::string_view argument, std::string_view ticker);

// An order ID argument: 1 to 11 bytes. Refused (false, lastError -14) when empty ("Pusty
// identyfikator zlecenia!") or longer ("Identyfikator zlecenia zbyt długi!" with the ID), each
// logged at level 1; lastError is left as it is for an accepted ID.
bool checkOrderId(Parts& parts, std::string_view id);

// `text` right-aligned in `width` bytes, as printf's "%20s" shows an argument in a message.
std::string padLeft(std::string_view text, std::size_t width);

}  // namespace zelvo
