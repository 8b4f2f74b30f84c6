#pragma once
// The Windows-1250 code page, in which the charting host reads and writes formulas: each byte as a
// character and back. The five bytes the code page leaves without a character stand for the C1
// control of the same value, so that any bytes read come back unchanged when written.
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::wizard {

// The character that `byte` stands for.
char16_t windows1250Char(unsigned char byte);

// The byte that stands for `c`; none when the code page has no such character.
std::optional<unsigned char> windows1250Byte(char16_t c);

// Windows-1250 bytes as UTF-8 text; every byte stands for a character.
std::string windows1250ToUtf8(std::string_view bytes);

// UTF-8 text as Windows-1250 bytes; none when a character has no byte (or the text is no UTF-8).
std::optional<std::string> utf8ToWindows1250(std::string_view text);

}  // namespace zelvo::wizard
