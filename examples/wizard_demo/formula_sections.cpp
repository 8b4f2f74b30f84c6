/*
 * Splits a generated formula's text into lines and picks out two numbered excerpts from them: the
 * head before the first function or double empty line, and the block that begins with a given
 * opening. formulaLines feeds both, and each excerpt numbers a line as its index plus one.
 */
#include "examples/wizard_demo/formula_sections.h"

namespace zelvo::wizard::demo {

// A CR is dropped only where it sits just before a LF, and a last line with no break is kept only
// when it is not empty: "a\r\nb" gives {"a","b"}, and "a\n\n" gives {"a",""}.
std::vector<std::string> formulaLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

namespace {

// An empty line or one holding only a comment.
bool blankOrComment(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    return first == std::string::npos || line.compare(first, 2, "//") == 0;
}

}  // namespace

std::vector<NumberedLine> formulaHead(const std::vector<std::string>& lines) {
    std::vector<NumberedLine> head;
    // The loop ends before the first line that starts with "function ", so that line and the ones
    // after it are never in the head.
    for (std::size_t i = 0; i < lines.size() && lines[i].rfind("function ", 0) != 0; ++i) {
        // the generator leaves two empty lines between its variables and what follows them
        if (lines[i].empty() && i + 1 < lines.size() && lines[i + 1].empty()) break;
        head.push_back({static_cast<int>(i) + 1, lines[i]});
    }
    // the comment that introduces the first function belongs to it
    while (!head.empty() && blankOrComment(head.back().text)) head.pop_back();
    return head;
}

// start is the first line that begins with opening. A line just above it that holds "//" anywhere
// is taken in as the section's comment.
std::vector<NumberedLine> insertedSection(const std::vector<std::string>& lines, const std::string& opening) {
    std::size_t start = 0;
    while (start < lines.size() && lines[start].rfind(opening, 0) != 0) ++start;
    if (start == lines.size()) return {};
    std::size_t first = start;
    if (first > 0 && lines[first - 1].find("//") != std::string::npos) --first;
    std::vector<NumberedLine> section;
    for (std::size_t i = first; i < lines.size(); ++i) {
        section.push_back({static_cast<int>(i) + 1, lines[i]});
        // The i > start test keeps the statement's own line from ending the section. Only a line
        // that is exactly "}", with no indent, closes it, and without one the section runs to the
        // last line: opening at index 4, "//" at 3 and "}" at 7 give numbers 4 to 8.
        if (i > start && lines[i] == "}") break;
    }
    return section;
}

}  // namespace zelvo::wizard::demo
