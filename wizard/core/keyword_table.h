#pragma once
// The keyword table: 505 lines "name tag" (and 12 empty lines) kept in keyword_table.txt and
// compiled in. The tag decides a name's colour and which derived list takes it.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::wizard {

// The table's lines in their order.
std::vector<std::string> keywordTableLines();

// The text before the first blank (a line without a blank is all name).
std::string_view keywordName(std::string_view line);

// The names of the lines that contain `mark` ("$", "-" or "?"), in table order.
std::vector<std::string> namesMarkedWith(const std::vector<std::string>& table, char mark);

}  // namespace zelvo::wizard
