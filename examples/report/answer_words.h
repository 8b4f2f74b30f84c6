#pragma once
// An AFL function's answer in a trader's words: order states by name, the link state by its
// parts, error codes with the library's own text, money with two decimals.
#include <string>
#include <string_view>

namespace zelvo::demo {

// `shown` as afl-host shows it (a number in plain digits, or a quoted text).
std::string answerInWords(std::string_view function, std::string_view shown);

std::string orderStatusName(int status);       // 2 -> "executed"
std::string linkStateWords(int statusKIV);     // 0x204 -> "logged in, on-line"
std::string errorWords(int code);              // -18 -> "error -18: <the library's text>"

// A quoted text as afl-host shows it, back to the text; nothing when it is no quoted text.
bool unquote(std::string_view shown, std::string& text);

}  // namespace zelvo::demo
