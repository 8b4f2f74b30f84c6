#include "wizard/tests/literal_analysis.h"

#include <cctype>

#include "wizard/core/colouring.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard::literal {

namespace {

bool inComment(const AflDocument& doc, int p) { return doc.colourAt(p) == colour::green; }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The text's character at a 1-based index.
char at(const std::string& text, int index) { return text[static_cast<std::size_t>(index - 1)]; }

}  // namespace

void colourComments(AflDocument& doc, Rgb colour, FontStyle style) {
    const int n = doc.length();
    int e = 0;
    for (int k = 0; k < doc.lineCount(); ++k) {
        const int s = doc.find("/*", e, n, false);
        if (s == -1) break;
        const int c = doc.find("*/", s, n, false);
        const int length = c == -1 ? n - s : c + 2 - s;
        doc.setRangeStyle(s, length, colour, style);
        e = s + length;
    }
    const std::string& text = doc.text();
    int s = doc.find("//", 0, n, false);
    while (s >= 0) {
        int lineStart = s;
        while (lineStart > 0 && text[lineStart - 1] != '\n') --lineStart;
        int lineEnd = s;
        while (lineEnd < n && text[lineEnd] != '\r') ++lineEnd;
        const int first = doc.find("//", lineStart, n, false);
        const int length = lineEnd - first;
        if (doc.colourAt(s) == 0) doc.setRangeStyle(s, length, colour::green, style);
        s = doc.find("//", s + length, n, false);
    }
}

void colourStrings(AflDocument& doc, Rgb colour, FontStyle style) {
    const int n = doc.length();
    int s = doc.find("\"", 0, n, false);
    while (s >= 0) {
        const int e = doc.find("\"", s + 1, n, false);
        if (e == -1) break;
        if (doc.colourAt(s) == 0) doc.setRangeStyle(s, e - s + 1, colour, style);
        s = doc.find("\"", e + 1, n, false);
    }
}

void colourWord(AflDocument& doc, std::string_view word, Rgb colour, FontStyle style) {
    int pos = 0;
    while (true) {
        pos = doc.find(word, pos, doc.length(), true);
        if (pos < 0) break;
        if (!inComment(doc, pos)) doc.setRangeStyle(pos, static_cast<int>(word.size()), colour, style);
        pos += static_cast<int>(word.size());
    }
}

void colourEditor(AflDocument& doc, WizardLists& lists) {
    literal::colourComments(doc, colour::green, FontStyle::italic);
    literal::colourStrings(doc, colour::maroon, FontStyle::regular);
    for (const auto& line : lists.keywordTable()) {
        const auto blank = line.find(' ');
        const KeywordColour c = keywordColour(line);
        if (blank != std::string::npos) literal::colourWord(doc, line.substr(0, blank), c.colour, c.style);
    }
    for (const auto& pair : lists.buildRenameList(false)) literal::colourWord(doc, pair.value, colour::olive, FontStyle::regular);
}

int statementEnd(const std::string& text, int s, char o) {
    const char c = o == '(' ? ')' : o == '{' ? '}' : ';';
    const int len = static_cast<int>(text.size());
    int opened = 0, closed = 0;
    for (int i = s; i < len; ++i) {
        if (at(text, i) == o) {
            opened += 1;
        } else if (at(text, i) == c) {
            closed += 1;
        }
        if (opened > 0 && opened == closed) {
            int j = i + 1;
            while (j < len && isSpace(at(text, j))) ++j;
            if (j >= len) continue;
            if (at(text, j) == ';') {
                int k = j + 1;
                while (k < len && isSpace(at(text, k))) ++k;
                return k - 1;
            }
            return i;
        }
    }
    return -1;
}

int removeCalls(AflDocument& doc, const std::string& name, CallNotes& notes) {
    int count = 0;
    std::string text = doc.text();
    const int n = static_cast<int>(text.size());
    const int len = static_cast<int>(name.size());
    int pos = doc.find(name, 0, n, true);
    while (pos >= 0) {
        // The comment state of the current text, as its colouring gives it.
        AflDocument probe(text);
        literal::colourComments(probe, colour::green, FontStyle::italic);
        literal::colourStrings(probe, colour::maroon, FontStyle::regular);
        int next = pos + len;
        while (next < static_cast<int>(text.size()) && (isSpace(text[next]) || inComment(probe, next))) ++next;
        const bool call = next < static_cast<int>(text.size()) && text[next] == '(';
        const int e = (inComment(probe, pos) || !call) ? -1 : literal::statementEnd(text, pos + 1, '(');
        if (e == -1) {
            pos = doc.find(name, pos + len, n, true);
            continue;
        }
        text.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(e - pos));
        count += 1;
        notes.entry("   " + name).number = count;
        doc.setText(text);
        text = doc.text();
        pos = doc.find(name, pos, n, true);
    }
    return count;
}

int removeAllCalls(AflDocument& doc, WizardLists& lists) {
    int total = 0;
    for (const auto& name : lists.buildRemoveList()) total += literal::removeCalls(doc, name, lists.callNotes());
    return total;
}

int findPluginCalls(const AflDocument& doc, WizardLists& lists) {
    int count = 0;
    for (const auto& name : lists.buildPluginList()) {
        int pos = 0;
        do {
            pos = doc.find(name, pos, doc.length(), true);
            if (pos >= 0) {
                if (!inComment(doc, pos)) {
                    lists.foundCalls().push_back("   " + name);
                    count += 1;
                }
                pos += static_cast<int>(name.size());
            }
        } while (pos >= 0);
    }
    return count;
}

void resolveRenames(const AflDocument& source, WizardLists& lists) {
    for (auto& pair : lists.buildRenameList(true))
        while (source.find(pair.value, 0, source.length(), true) >= 0) pair.value += "_plug";
}

int lastOutside(const AflDocument& doc, const std::string& word) {
    int pos = 0, last = -1;
    do {
        pos = doc.find(word, pos + 1, doc.length(), true);
        if (pos > 0 && !inComment(doc, pos)) last = pos;
    } while (pos > 0);
    return last;
}

int firstCharOutside(const AflDocument& doc, int from, int to, char c) {
    for (int p = from; p < to; ++p)
        if (doc.text()[p] == c && !inComment(doc, p)) return p;
    return -1;
}

int matchingBracket(const AflDocument& doc, int from, int to, char open) {
    if (from >= to) return -1;
    const char close = open == '{' ? '}' : ')';
    const int p = literal::firstCharOutside(doc, from, to, open);
    if (p == -1) return -1;
    int depth = 1;
    int i = p + 1;
    for (; depth > 0 && i < to; ++i) {
        if (doc.text()[i] == open && !inComment(doc, i)) depth += 1;
        if (doc.text()[i] == close && !inComment(doc, i)) depth -= 1;
        if (depth == 0) return i;
    }
    return to - 1;
}

std::vector<BraceBlock> findBraceBlocks(const AflDocument& doc, const std::string& word, int from) {
    std::vector<BraceBlock> blockList;
    const int n = doc.length();
    int i = from;
    while (i < n) {
        const int a = literal::firstCharOutside(doc, i, n, '{');
        if (a == -1) break;
        const int c = literal::matchingBracket(doc, a, n, '{');
        if (c == -1) break;
        const int d = doc.find(word, a, c - a, true);
        if (d >= 0 && !inComment(doc, d)) blockList.push_back({d, a, c});
        i = c + 1;
    }
    return blockList;
}

std::vector<UserFunction> findUserFunctions(const AflDocument& doc) {
    std::vector<UserFunction> functionList;
    const std::string& text = doc.text();
    const int n = doc.length();
    int p = 0;
    while (true) {
        p = doc.find("function", p, n, true);
        if (p == -1) break;
        if (inComment(doc, p)) {
            p += 8;
            continue;
        }
        p += 8;
        if (p >= n) break;
        while (p < n && isSpace(text[p])) p += 1;
        if (p >= n) break;
        const std::string rest = text.substr(static_cast<std::size_t>(p));
        const auto k = rest.find('(');
        if (k == std::string::npos) break;
        std::string name = rest.substr(0, k);
        if (name.find(' ') != std::string::npos) name = name.substr(0, name.find(' '));
        UserFunction f{name, literal::firstCharOutside(doc, p, n, '{'), literal::matchingBracket(doc, p, n, '{'), 0};
        if (f.openPos >= 0 && f.closePos >= 0) functionList.push_back(f);
    }
    return functionList;
}

int lastAssignment(const AflDocument& doc, const std::string& word, std::vector<UserFunction>& functions) {
    const std::string& text = doc.text();
    const int n = doc.length();
    int result = -1, pos = -1;
    while (true) {
        pos = doc.find(word, pos + 1, n, true);
        if (pos == -1) break;
        if (inComment(doc, pos)) continue;
        int i = pos + static_cast<int>(word.size()) + 1;  // an index
        while (i <= n && isSpace(at(text, i))) ++i;
        if (i > n) continue;
        const char ch = at(text, i);
        if (ch == '=' && (i + 1 > n || at(text, i + 1) != '=')) {
            result = pos;
            for (auto& f : functions)
                if (f.openPos < pos && pos < f.closePos) f.assignsWord = 1;
        } else if (ch == '[') {
            const auto close = text.find(']', static_cast<std::size_t>(pos) + word.size());
            if (close == std::string::npos) continue;
            const auto semicolon = text.find(';', close);
            if (semicolon == std::string::npos) continue;
            const std::string between = text.substr(close + 1, semicolon - close - 1) + text[semicolon];
            for (std::size_t q = 0; q + 1 < between.size(); ++q)
                if (between[q] == '=' && between[q + 1] != '=') {
                    result = pos;
                    break;
                }
        }
    }
    return result;
}

int lastCallEnd(const AflDocument& doc, const std::string& name) {
    int p = literal::lastOutside(doc, name);
    if (p == -1) return -1;
    p += static_cast<int>(name.size());
    const int n = doc.length();
    const int b = literal::firstCharOutside(doc, p, n, '(');
    if (b == -1) return -1;
    const int c = literal::matchingBracket(doc, b, n, '(');
    const int d = literal::firstCharOutside(doc, c + 1, n, ';');
    return d >= 0 ? d : c;
}

namespace {

std::string functionAt(const std::vector<UserFunction>& functionList, int position) {
    for (const auto& f : functionList)
        if (f.openPos == position) return f.name;
    return "";
}

int signalPoint(const AflDocument& doc, const std::string& word, int b, const std::vector<UserFunction>& functionList) {
    const auto blockList = literal::findBraceBlocks(doc, word, 0);
    for (const auto& r : blockList) {
        if (r.wordPos != b) continue;
        int p = r.closePos;
        const std::string name = literal::functionAt(functionList, r.openPos);
        if (!name.empty()) p = literal::lastCallEnd(doc, name);
        int m = -1;
        for (const auto& f : functionList)
            if (f.assignsWord == 1) {
                const int e = literal::lastCallEnd(doc, f.name);
                if (e > m) m = e;
            }
        if (m > p) p = m;
        return p;
    }
    const int semicolon = literal::firstCharOutside(doc, b, doc.length(), ';');
    return semicolon == -1 ? doc.length() : semicolon + 1;
}

}  // namespace

int findInsertPoint(const AflDocument& doc) {
    auto functionList = literal::findUserFunctions(doc);
    const int b = literal::lastAssignment(doc, "buy", functionList);
    if (b < 0) return -1;
    const int p = signalPoint(doc, "buy", b, functionList);
    for (auto& f : functionList) f.assignsWord = 0;
    const int s = literal::lastAssignment(doc, "sell", functionList);
    if (s < 0) return -2;
    const int q = signalPoint(doc, "sell", s, functionList);
    const int t = p > q ? p : q;
    const std::string& text = doc.text();
    const int last = doc.length() - 1;
    if (t >= last) return t;
    for (int i = t < 0 ? 0 : t; i < last; ++i)
        if (!isSpace(text[i]) && text[i] != ';' && !inComment(doc, i)) return i;
    return last;
}

}  // namespace zelvo::wizard::literal
