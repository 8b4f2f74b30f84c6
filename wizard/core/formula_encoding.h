#pragma once
// The encoding of a formula file. The host reads formulas as Windows-1250 text; a source that is
// plainly UTF-8 is taken as such. The wizard works on UTF-8 text and writes what it generates in
// the encoding its source came in, so that no file mixes the two.
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::wizard {

enum class TextEncoding { windows1250, utf8, utf8WithBom };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct SourceText {
    std::string text;  // UTF-8, without a byte order mark
    TextEncoding encoding = TextEncoding::windows1250;
};

// Valid UTF-8 holding at least one multi-byte character (a byte order mark is one) is read as
// UTF-8, its byte order mark left out of the text; anything else as Windows-1250, byte for byte.
SourceText decodeSource(std::string_view bytes);

// The bytes of `text` (UTF-8) in `encoding`, the byte order mark first when it has one; none when
// a character has no place in it.
std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding);

// Why a formula was not written.
inline constexpr std::string_view kUnwritableCharacters =
    "Wygenerowany AFL zawiera znaki, których nie można zapisać w kodowaniu skryptu źródłowego.";

// Whether every character of `text` has a place in `encoding`.
bool fitsEncoding(std::string_view text, TextEncoding encoding);

}  // namespace zelvo::wizard
