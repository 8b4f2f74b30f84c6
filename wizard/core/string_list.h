#pragma once
// The string-list view of a text: lines end at CR LF, a lone CR or a lone LF; a final line break
// starts no further line; the text of a list is every line followed by CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::wizard {

std::vector<std::string> splitLines(std::string_view text);

// Every line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// The text a string list gives back after taking `text`: line breaks made CR LF, one at the end.
std::string listText(std::string_view text);

// `text` with every lone CR and lone LF made CR LF; nothing added at the end.
std::string withCrLf(std::string text);

// How many lines the list of `text` has (an empty text has none).
int lineCount(std::string_view text);

}  // namespace zelvo::wizard
