/*
 * Splits the compiled-in table text into lines and picks out names by the tag characters on their
 * lines; namesMarkedWith takes the lines that keywordTableLines returns.
 */
#include "wizard/core/keyword_table.h"

#include "wizard/core/string_list.h"

namespace zelvo::wizard {

// Defined in the source generated from keyword_table.txt.
extern const char* const keywordTableText;

std::vector<std::string> keywordTableLines() { return splitLines(keywordTableText); }

std::string_view keywordName(std::string_view line) { return line.substr(0, line.find(' ')); }

std::vector<std::string> namesMarkedWith(const std::vector<std::string>& table, char mark) {
    std::vector<std::string> names;
    for (const auto& line : table)
        if (line.find(mark) != std::string::npos) names.emplace_back(keywordName(line));
    return names;
}

}  // namespace zelvo::wizard
