/*
 * A slow reference for the wizard's colouring and analysis, written as repeated searches over an
 * AflDocument; the product's versions are compared against it. Comments are recognised only by
 * their green colour and strings only by the marks colourCommentsAndStrings sets, so that
 * function, or colourEditor, which calls it first, must run before any search that asks whether a
 * position is in code. removeCalls recolours a fresh copy after every cut. findInsertPoint
 * combines user functions, the last Buy and Sell assignments, outermost brace blocks and call ends
 * into one position, or returns -1 or -2.
 */
#include "wizard/tests/literal_analysis.h"

#include <algorithm>
#include <cctype>

#include "wizard/core/colouring.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard::literal {

namespace {

// Any position coloured exactly green counts as comment, whatever put that colour there.
bool inComment(const AflDocument& doc, int p) { return doc.colourAt(p) == colour::green; }

// Neither in a comment nor in a string literal.
bool inCode(const AflDocument& doc, int p) { return !inComment(doc, p) && !doc.insideString(p); }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The text's character at a 1-based index.
char at(const std::string& text, int index) { return text[static_cast<std::size_t>(index - 1)]; }

}  // namespace

namespace {

// The quote closing the string literal opened at `q`: the next quote after it with an even run of
// backslashes before it and no line break between; -1 when there is none.
int closingQuote(const AflDocument& doc, int q) {
    // Each later quote is tried in turn, and a line break between the opening quote and the
    // candidate ends the search with -1. In "a\"b" the quote after the backslash has a run of one
    // and is passed over; in "a\\" the quote after two backslashes closes the string.
    const std::string& text = doc.text();
    const int n = doc.length();
    for (int c = doc.find("\"", q + 1, n, false); c >= 0; c = doc.find("\"", c + 1, n, false)) {
        for (int k = q + 1; k < c; ++k)
            if (text[k] == '\r' || text[k] == '\n') return -1;
        int backslashes = 0;
        // The run stops at the opening quote, so in an empty string the quote right after it has a
        // run of zero and closes it.
        for (int k = c - 1; k > q && text[k] == '\\'; --k) ++backslashes;
        if (backslashes % 2 == 0) return c;
    }
    return -1;
}

}  // namespace

// Three cursors let each kind of marker be searched separately. Each round handles whichever of
// the next block comment, line comment and quote comes first, so the earlier construct decides
// what a later marker means.
void colourCommentsAndStrings(AflDocument& doc) {
    const int n = doc.length();
    const std::string& text = doc.text();
    // where the next block comment, line comment and quote are searched from
    int e = 0, ls = 0, qs = 0, blocks = 0;
    while (true) {
        // Once the number of block comments reaches the document's line count, block comments are
        // no longer searched.
        const int b = blocks < doc.lineCount() ? doc.find("/*", e, n, false) : -1;
        const int l = doc.find("//", ls, n, false);
        const int q = doc.find("\"", qs, n, false);
        int next = -1;
        for (const int candidate : {b, l, q})
            if (candidate >= 0 && (next < 0 || candidate < next)) next = candidate;
        if (next < 0) break;
        if (next == b) {
            const int c = doc.find("*/", b, n, false);
            // An unclosed block comment runs to the end of the text.
            const int length = c == -1 ? n - b : c + 2 - b;
            doc.setRangeStyle(b, length, colour::green, FontStyle::italic);
            // Only the block cursor moves past the comment. A "//" or quote inside it is still
            // found later, and the colour checks in the other two branches leave it alone.
            e = b + length;
            blocks += 1;
        } else if (next == l) {
            int lineEnd = l;
            while (lineEnd < n && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
            // Only an uncoloured "//" starts a line comment, so one inside a block comment is not
            // restyled. In either case the line cursor jumps to the line's end, so no later "//"
            // on that line is searched.
            if (doc.colourAt(l) == 0) doc.setRangeStyle(l, lineEnd - l, colour::green, FontStyle::italic);
            ls = lineEnd;
        } else {
            // A quote inside a comment, or one with no closing quote on its line, marks nothing,
            // and the quote cursor moves on by one character.
            const int c = inComment(doc, q) ? -1 : closingQuote(doc, q);
            qs = q + 1;
            if (c >= 0) {
                // The styled and marked range covers both quotes, which is c - q + 1 characters.
                doc.setRangeStyle(q, c - q + 1, colour::maroon, FontStyle::regular);
                doc.markString(q, c - q + 1);
                // nothing starts inside a string
                e = std::max(e, c + 1);
                ls = std::max(ls, c + 1);
                qs = c + 1;
            }
        }
    }
}

void colourWord(AflDocument& doc, std::string_view word, Rgb colour, FontStyle style) {
    int pos = 0;
    while (true) {
        pos = doc.find(word, pos, doc.length(), true);
        if (pos < 0) break;
        // Only comment positions are skipped; occurrences inside string literals are restyled as
        // well.
        if (!inComment(doc, pos)) doc.setRangeStyle(pos, static_cast<int>(word.size()), colour, style);
        // The search continues from the word's end, so overlapping occurrences are not found.
        pos += static_cast<int>(word.size());
    }
}

void colourEditor(AflDocument& doc, WizardLists& lists) {
    // Comments are coloured first so colourWord can skip them. Each keyword line then contributes
    // the text before its first blank, and a line with no blank colours nothing.
    literal::colourCommentsAndStrings(doc);
    for (const auto& line : lists.keywordTable()) {
        const auto blank = line.find(' ');
        const KeywordColour c = keywordColour(line);
        if (blank != std::string::npos) literal::colourWord(doc, line.substr(0, blank), c.colour, c.style);
    }
    // Rename values are coloured after the keywords, so olive wins wherever both match.
    for (const auto& pair : lists.buildRenameList(false)) literal::colourWord(doc, pair.value, colour::olive, FontStyle::regular);
}

// Indexes are 1-based: s is the first character counted, and insideString gets i - 1 because it
// takes 0-based positions. Once the brackets balance, a following ';' extends the end through the
// blanks after it; anything else ends the statement at the bracket. For "f(a, (b));  x" the ')' at
// 9 balances, the ';' is at 10 and the blanks end at 12, so 12 is returned; "f(a) + 1;" returns 4.
int statementEnd(const std::string& text, int s, char o, const AflDocument* strings) {
    const char c = o == '(' ? ')' : o == '{' ? '}' : ';';
    const int len = static_cast<int>(text.size());
    int opened = 0, closed = 0;
    // The loop stops before index len, so the last character is never examined; in "f(a);\r\n" the
    // blank run after the ';' stops at 6.
    for (int i = s; i < len; ++i) {
        if (strings && strings->insideString(i - 1)) continue;
        if (at(text, i) == o) {
            opened += 1;
        } else if (at(text, i) == c) {
            closed += 1;
        }
        if (opened > 0 && opened == closed) {
            int j = i + 1;
            while (j < len && isSpace(at(text, j))) ++j;
            // When the brackets are balanced and only blanks remain, the scan continues; because
            // the counts stay equal, this repeats until the loop ends with -1, as for "f(a)   ".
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
        // The probe is recoloured from scratch on every pass, so a cut that removed a quote or
        // comment marker is taken into account before the next decision.
        literal::colourCommentsAndStrings(probe);
        int next = pos + len;
        while (next < static_cast<int>(text.size()) && (isSpace(text[next]) || inComment(probe, next))) ++next;
        const bool call = next < static_cast<int>(text.size()) && text[next] == '(';
        // pos + 1 turns the 0-based position into statementEnd's 1-based index, and the returned
        // 1-based end becomes the exclusive 0-based end of the erase. For "f(a);  x" at position 0
        // the end is 7, so "f(a);  " is cut and "x" remains.
        const int e = (!inCode(probe, pos) || !call) ? -1 : literal::statementEnd(text, pos + 1, '(', &probe);
        if (e == -1) {
            pos = doc.find(name, pos + len, n, true);
            continue;
        }
        text.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(e - pos));
        count += 1;
        // The entry's number is overwritten with the running count, so it ends as the number of
        // cuts of this name in this call.
        notes.entry("   " + name).number = count;
        doc.setText(text);
        text = doc.text();
        // The search resumes at the cut position, where the text that followed the cut now begins.
        pos = doc.find(name, pos, n, true);
    }
    return count;
}

int removeAllCalls(AflDocument& doc, WizardLists& lists) {
    int total = 0;
    // Notes for every name collect in the same callNotes of the lists.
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
                // Every occurrence in code counts, whether or not a '(' follows, and each one
                // appends its own entry.
                if (inCode(doc, pos)) {
                    lists.foundCalls().push_back("   " + name);
                    count += 1;
                }
                pos += static_cast<int>(name.size());
            }
        } while (pos >= 0);
    }
    return count;
}

// The search covers the whole source, comments and strings included, and appends "_plug" until no
// match is left. "symbol" becomes "symbol_plug", or "symbol_plug_plug" if the source also holds
// "symbol_plug".
void resolveRenames(const AflDocument& source, WizardLists& lists) {
    for (auto& pair : lists.buildRenameList(true))
        while (source.find(pair.value, 0, source.length(), true) >= 0) pair.value += "_plug";
}

int lastOutside(const AflDocument& doc, const std::string& word) {
    int pos = 0, last = -1;
    do {
        // The first search starts at 1 and the loop ends on any result of 0 or less, so a match at
        // position 0 is never returned.
        pos = doc.find(word, pos + 1, doc.length(), true);
        if (pos > 0 && inCode(doc, pos)) last = pos;
    } while (pos > 0);
    return last;
}

int firstCharOutside(const AflDocument& doc, int from, int to, char c) {
    for (int p = from; p < to; ++p)
        if (doc.text()[p] == c && inCode(doc, p)) return p;
    return -1;
}

int matchingBracket(const AflDocument& doc, int from, int to, char open) {
    if (from >= to) return -1;
    // Any opening character other than '{' is paired with ')'.
    const char close = open == '{' ? '}' : ')';
    const int p = literal::firstCharOutside(doc, from, to, open);
    if (p == -1) return -1;
    int depth = 1;
    int i = p + 1;
    for (; depth > 0 && i < to; ++i) {
        if (doc.text()[i] == open && inCode(doc, i)) depth += 1;
        if (doc.text()[i] == close && inCode(doc, i)) depth -= 1;
        if (depth == 0) return i;
    }
    // When the range ends before the brackets balance, the range's last position is returned; in
    // the test text, the range 0 to 25 gives 24.
    return to - 1;
}

// Walks only outermost blocks: after each one the search jumps past its closing brace, so nested
// blocks are never separate entries. Within a block, the first occurrence of the word outside
// strings decides the outcome; if it lies in a comment, the block is left out. Each entry holds
// the word, opening brace and closing brace positions.
std::vector<BraceBlock> findBraceBlocks(const AflDocument& doc, const std::string& word, int from) {
    std::vector<BraceBlock> blockList;
    const int n = doc.length();
    int i = from;
    while (i < n) {
        const int a = literal::firstCharOutside(doc, i, n, '{');
        if (a == -1) break;
        const int c = literal::matchingBracket(doc, a, n, '{');
        if (c == -1) break;
        int d = doc.find(word, a, c - a, true);
        while (d >= 0 && doc.insideString(d)) d = doc.find(word, d + 1, c - d - 1, true);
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
        const int fn = doc.find("function", p, n, true);
        const int proc = doc.find("procedure", p, n, true);
        // Whichever keyword comes first is taken, and both searches restart from p each round, so
        // keywords inside function bodies are found too.
        p = fn == -1 || (proc != -1 && proc < fn) ? proc : fn;
        if (p == -1) break;
        const int keyword = p == fn ? 8 : 9;
        if (!inCode(doc, p)) {
            p += keyword;
            continue;
        }
        p += keyword;
        if (p >= n) break;
        while (p < n && isSpace(text[p])) p += 1;
        if (p >= n) break;
        const std::string rest = text.substr(static_cast<std::size_t>(p));
        const auto k = rest.find('(');
        // A keyword with no '(' anywhere after it ends the whole search.
        if (k == std::string::npos) break;
        std::string name = rest.substr(0, k);
        // The name is the text up to the '(', cut at its first space, so "setBuy(a)" gives
        // "setBuy".
        if (name.find(' ') != std::string::npos) name = name.substr(0, name.find(' '));
        // The body is the first '{' in code after the name together with its matching brace.
        // assignsWord starts at 0 and is set only by lastAssignment.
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
        if (!inCode(doc, pos)) continue;
        // pos is 0-based, so pos + size + 1 is the 1-based index of the character just after the
        // word.
        int i = pos + static_cast<int>(word.size()) + 1;  // an index
        while (i <= n && isSpace(at(text, i))) ++i;
        if (i > n) continue;
        const char ch = at(text, i);
        // A single '=' is an assignment, so "Buy == 1" is not one. The last such position wins,
        // and every user function whose body contains it is flagged as assigning the word.
        if (ch == '=' && (i + 1 > n || at(text, i + 1) != '=')) {
            result = pos;
            for (auto& f : functions)
                if (f.openPos < pos && pos < f.closePos) f.assignsWord = 1;
        } else if (ch == '[') {
            // the first ']' and the next ';' outside string literals, and an '=' between them
            std::size_t close = static_cast<std::size_t>(pos) + word.size();
            while (close < text.size() && (text[close] != ']' || doc.insideString(static_cast<int>(close)))) ++close;
            std::size_t semicolon = close;
            while (semicolon < text.size() && (text[semicolon] != ';' || doc.insideString(static_cast<int>(semicolon)))) ++semicolon;
            // With no ';' after the ']', the occurrence is passed over.
            if (semicolon >= text.size()) continue;
            // Any '=' with no '=' after it counts, so both the second '=' of "Buy[0] == 1;" and
            // the '=' of ">=" make an element assignment. Element assignments flag no function.
            for (std::size_t q = close + 1; q < semicolon; ++q)
                if (text[q] == '=' && text[q + 1] != '=' && !doc.insideString(static_cast<int>(q))) {
                    result = pos;
                    break;
                }
        }
    }
    return result;
}

// Takes the last code occurrence of the name, then the first '(' after it and that bracket's
// match, and returns the first ';' after the match, or the bracket if there is none. Because
// lastOutside never returns 0, a name found only at the text's start gives -1, as "x" does in the
// test.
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

// A block counts only when its first mention of the word is the assignment b itself. Inside a user
// function body, the point moves to the end of that function's last call, and any flagged function
// whose last call ends later moves it further. For "Buy = 1;" inside an if block, the point is the
// block's closing brace.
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
    // Outside every block, the point is just past the first ';' from b, or the text's end when
    // there is none.
    const int semicolon = literal::firstCharOutside(doc, b, doc.length(), ';');
    return semicolon == -1 ? doc.length() : semicolon + 1;
}

}  // namespace

int findInsertPoint(const AflDocument& doc) {
    auto functionList = literal::findUserFunctions(doc);
    // Buy is handled first, and the flags are cleared before the Sell pass so that only functions
    // assigning Sell are flagged; the later of the two points wins.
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
    // When the Sell ';' is the last character, t already equals the text's length and is returned
    // unchanged, as in "Buy = 0;\r\nSell = 1;".
    if (t >= last) return t;
    for (int i = t < 0 ? 0 : t; i < last; ++i)
        if (!isSpace(text[i]) && text[i] != ';' && !inComment(doc, i)) return i;
    return last;
}

}  // namespace zelvo::wizard::literal
