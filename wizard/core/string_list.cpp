/*
 * Splits text into lines at CR LF, a lone CR or a lone LF, and builds the CR LF text a string list
 * holds. splitLines, listText and lineCount share one rule: a final break adds no empty line, and
 * an empty text has no lines. withCrLf only rewrites the breaks and adds none at the end.
 */
#include "wizard/core/string_list.h"

namespace zelvo::wizard {

namespace {

// Calls line(text of the line) for every line, in order.
template <typename F>
void forEachLine(std::string_view text, F&& line) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        line(text.substr(start, i - start));
        // A CR directly followed by LF is one break, so "a\r\nb" gives "a","b", while "a\r\rb"
        // gives "a","","b".
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Only a non-empty remainder is a line, so "a\n" gives just "a".
    if (start < text.size()) line(text.substr(start));
}

}  // namespace

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

std::string listText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    forEachLine(text, [&](std::string_view l) {
        out += l;
        out += "\r\n";
    });
    return out;
}

std::string withCrLf(std::string text) {
    // Most texts have CR LF line breaks already: then a plain copy does.
    bool lone = false;
    for (std::size_t i = 0; i < text.size() && !lone; ++i) {
        if (text[i] == '\r') lone = i + 1 == text.size() || text[i + 1] != '\n';
        else if (text[i] == '\n') lone = i == 0 || text[i - 1] != '\r';
    }
    // With no lone break found, the text is returned as it came and the second pass is skipped.
    if (!lone) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Each CR counts as a break, and an LF only when no CR precedes it. A last line without a break
// adds one, so "a\r\nb" counts 2 and "a\n" counts 1, the same as the size of splitLines.
int lineCount(std::string_view text) {
    int breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') ++breaks;
        else if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++breaks;
    }
    const bool lastEndsLine = !text.empty() && (text.back() == '\r' || text.back() == '\n');
    return breaks + (text.empty() || lastEndsLine ? 0 : 1);
}

}  // namespace zelvo::wizard
