#include "wizard/core/insert_point.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "wizard/core/afl_text.h"
#include "wizard/core/text_search.h"

namespace zelvo::wizard {

std::vector<BraceBlock> findBraceBlocks(const AflDocument& doc, std::string_view word, int from) {
    std::vector<BraceBlock> blocks;
    const std::string_view t = doc.text();
    const int n = doc.length();
    for (int i = from; i < n;) {
        const int open = firstCharOutside(doc, i, n, '{');
        if (open < 0) break;
        const int close = matchingBracket(doc, open, n, '{');
        if (close < 0) break;
        // the first occurrence that is no part of a string literal
        int d = findText(t, word, static_cast<std::size_t>(open), static_cast<std::size_t>(close), true);
        while (d >= 0 && doc.insideString(d)) d = findText(t, word, static_cast<std::size_t>(d) + 1, static_cast<std::size_t>(close), true);
        if (d >= 0 && !insideComment(doc, d)) blocks.push_back({d, open, close});
        i = close + 1;
    }
    return blocks;
}

namespace {

// The whole-word keywords "function" and "procedure" in text order. Each keyword is searched on
// only once the search has passed its last occurrence found, so a long formula is read once.
class RoutineKeywords {
public:
    explicit RoutineKeywords(std::string_view text) : text_(text) {}

    // The first keyword at or after `from` and its length; -1 when there is none.
    std::pair<int, int> next(int from) {
        std::pair<int, int> first{-1, 0};
        for (auto& k : keywords_) {
            if (k.at != kNone && k.at < from) k.at = findText(text_, k.word, static_cast<std::size_t>(from), true);
            if (k.at >= 0 && (first.first < 0 || k.at < first.first)) first = {k.at, static_cast<int>(k.word.size())};
        }
        return first;
    }

private:
    static constexpr int kNone = -1;         // no occurrence is left
    static constexpr int kNotSearched = -2;  // below every position, so the first call searches
    struct Keyword {
        std::string_view word;
        int at;  // the occurrence found last, kNone or kNotSearched
    };
    std::string_view text_;
    std::array<Keyword, 2> keywords_{{{"function", kNotSearched}, {"procedure", kNotSearched}}};
};

}  // namespace

std::vector<UserFunction> findUserFunctions(const AflDocument& doc) {
    std::vector<UserFunction> functions;
    const std::string_view t = doc.text();
    const int n = doc.length();
    RoutineKeywords keywords(t);
    int p = 0;
    for (auto [at, length] = keywords.next(p); at >= 0; std::tie(at, length) = keywords.next(p)) {
        p = at + length;
        if (outsideCode(doc, at)) continue;
        while (p < n && isAflSpace(t[static_cast<std::size_t>(p)])) ++p;
        if (p >= n) break;
        const std::size_t bracket = t.find('(', static_cast<std::size_t>(p));
        if (bracket == std::string_view::npos) break;
        std::string_view name = t.substr(static_cast<std::size_t>(p), bracket - static_cast<std::size_t>(p));
        name = name.substr(0, name.find(' '));
        const int open = firstCharOutside(doc, p, n, '{');
        const int close = matchingBracket(doc, p, n, '{');
        if (open >= 0 && close >= 0) functions.push_back({std::string(name), open, close, 0});
    }
    return functions;
}

namespace {

// After the '[' of an element: an '=' not followed by '=' between the first ']' after the word
// and the first ';' from there (comparisons such as "!=" and ">=" count as well). Characters of
// string literals are passed over.
bool elementAssigned(const AflDocument& doc, std::size_t afterWord) {
    const std::string_view t = doc.text();
    const auto inCode = [&](std::size_t q) { return !doc.insideString(static_cast<int>(q)); };
    std::size_t bracket = afterWord;
    while (bracket < t.size() && !(t[bracket] == ']' && inCode(bracket))) ++bracket;
    std::size_t semicolon = bracket;
    while (semicolon < t.size() && !(t[semicolon] == ';' && inCode(semicolon))) ++semicolon;
    if (semicolon >= t.size()) return false;
    for (std::size_t q = bracket + 1; q < semicolon; ++q)
        if (t[q] == '=' && t[q + 1] != '=' && inCode(q)) return true;
    return false;
}

}  // namespace

int lastAssignment(const AflDocument& doc, std::string_view word, std::vector<UserFunction>& functions) {
    const std::string_view t = doc.text();
    const std::size_t n = t.size();
    int result = -1;
    for (int pos = findText(t, word, 0, true); pos >= 0; pos = findText(t, word, static_cast<std::size_t>(pos) + 1, true)) {
        if (outsideCode(doc, pos)) continue;
        const std::size_t afterWord = static_cast<std::size_t>(pos) + word.size();
        std::size_t j = afterWord;
        while (j < n && isAflSpace(t[j])) ++j;
        if (j >= n) continue;
        if (t[j] == '=' && (j + 1 >= n || t[j + 1] != '=')) {
            result = pos;
            for (auto& f : functions)
                if (f.openPos < pos && pos < f.closePos) f.assignsWord = 1;
        } else if (t[j] == '[' && elementAssigned(doc, afterWord)) {
            result = pos;
        }
    }
    return result;
}

std::string functionAt(const std::vector<UserFunction>& functions, int position) {
    const auto it = std::find_if(functions.begin(), functions.end(),
                                 [&](const UserFunction& f) { return f.openPos == position; });
    return it == functions.end() ? std::string() : it->name;
}

int lastCallEnd(const AflDocument& doc, std::string_view name) {
    const int last = lastOutside(doc, name);
    if (last < 0) return -1;
    const int n = doc.length();
    const int bracket = firstCharOutside(doc, last + static_cast<int>(name.size()), n, '(');
    if (bracket < 0) return -1;
    const int close = matchingBracket(doc, bracket, n, '(');
    const int semicolon = firstCharOutside(doc, close + 1, n, ';');
    return semicolon >= 0 ? semicolon : close;
}

namespace {

// The candidate point for the signal `word` whose last assignment stands at `assigned`: out of
// the outermost block that holds it (after the last call when that block is a function body),
// or after the statement's ';'.
int candidatePoint(const AflDocument& doc, std::string_view word, int assigned, const std::vector<UserFunction>& functions) {
    const auto blocks = findBraceBlocks(doc, word, 0);
    const auto block = std::find_if(blocks.begin(), blocks.end(), [&](const BraceBlock& b) { return b.wordPos == assigned; });
    if (block == blocks.end()) {
        const int semicolon = firstCharOutside(doc, assigned, doc.length(), ';');
        return semicolon >= 0 ? semicolon + 1 : doc.length();
    }
    int point = block->closePos;
    const std::string name = functionAt(functions, block->openPos);
    if (!name.empty()) point = lastCallEnd(doc, name);
    int latestCall = -1;
    for (const auto& f : functions)
        if (f.assignsWord == 1) latestCall = std::max(latestCall, lastCallEnd(doc, f.name));
    return std::max(point, latestCall);
}

}  // namespace

int findInsertPoint(const AflDocument& doc) {
    auto functions = findUserFunctions(doc);
    const int buy = lastAssignment(doc, "buy", functions);
    if (buy < 0) return -1;
    const int afterBuy = candidatePoint(doc, "buy", buy, functions);
    for (auto& f : functions) f.assignsWord = 0;
    const int sell = lastAssignment(doc, "sell", functions);
    if (sell < 0) return -2;
    const int afterSell = candidatePoint(doc, "sell", sell, functions);

    // Past blanks, semicolons and comments, stopping at the text's last character.
    const std::string_view t = doc.text();
    const int last = doc.length() - 1;
    const int from = std::max(afterBuy, afterSell);
    if (from >= last) return from;
    for (int p = std::max(from, 0); p < last; ++p) {
        const char c = t[static_cast<std::size_t>(p)];
        if (!isAflSpace(c) && c != ';' && !insideComment(doc, p)) return p;
    }
    return last;
}

}  // namespace zelvo::wizard
