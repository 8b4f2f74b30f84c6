#include "wizard/core/call_search.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "wizard/core/afl_text.h"
#include "wizard/core/string_list.h"
#include "wizard/core/text_regions.h"
#include "wizard/core/text_search.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {

namespace {


bool isDelimiter(char a, char b) { return (a == '/' && (b == '/' || b == '*')) || (a == '*' && b == '/'); }

// The text being cut, kept as the part already final (`done`) and the rest of `text` from
// `rest` on, with the comments and string literals of the text they make together. A cut that
// provably leaves the regions of the rest alone (no quote or comment delimiter in it or made at
// the join, no line joined behind a "//", no quote left open before it on its line, not so many
// lines gone that the block-comment count bites) only moves `rest`; any other cut rebuilds the
// text and its regions.
class CutText {
public:
    explicit CutText(std::string text) : text_(std::move(text)) {
        done_.reserve(text_.size());
        recompute();
    }

    const std::string& text() const { return text_; }
    const std::vector<Region>& regions() const { return regions_.at; }
    bool insideComment(std::size_t p) const { return regions_.insideComment(p); }
    bool insideString(std::size_t p) const { return regions_.insideString(p); }

    // Cuts [from, to) of `text()` (from >= rest); answers where searching goes on in `text()`.
    // `joinSafe`: the searched name cannot be formed anew across the join (see below).
    std::size_t cut(std::size_t from, std::size_t to, bool joinSafe) {
        appendDone(from);
        const std::string_view removed = std::string_view(text_).substr(from, to - from);
        int breaks = 0;
        bool neutral = joinSafe && !lineHasOpenQuote_ && removed.find('"') == std::string_view::npos;
        for (std::size_t i = 0; neutral && i < removed.size(); ++i) {
            if (removed[i] == '\n') ++breaks;
            if (i + 1 < removed.size() && isDelimiter(removed[i], removed[i + 1])) neutral = false;
        }
        if (!done_.empty() && to < text_.size() && isDelimiter(done_.back(), text_[to])) neutral = false;
        if (breaks > 0 && (lineHasSlashes_ || regions_.blockBoundReached || regions_.blockComments > lines_ - breaks))
            neutral = false;
        if (neutral) {
            lines_ -= breaks;
            rest_ = to;
            return to;
        }
        const std::size_t resume = done_.size();
        done_ += std::string_view(text_).substr(to);
        text_ = std::move(done_);
        done_.clear();
        rest_ = 0;
        lineHasSlashes_ = false;
        lineHasOpenQuote_ = false;
        recompute();
        return resume;
    }

    std::string finish() {
        appendDone(text_.size());
        return std::move(done_);
    }

private:
    void recompute() {
        regions_ = findRegions(text_);
        lines_ = lineCount(text_);
    }

    // Moves text_[rest_, upTo) to done_, keeping whether done_'s last line holds a "//", and a
    // quote in code: one that opened no string literal, which a quote joined onto its line (or
    // a backslash taken away) could close.
    void appendDone(std::size_t upTo) {
        const std::string_view part = std::string_view(text_).substr(rest_, upTo - rest_);
        const std::size_t lastBreak = part.find_last_of('\n');
        std::size_t lineStart = 0;
        if (lastBreak != std::string_view::npos) {
            lineStart = lastBreak + 1;
            lineHasSlashes_ = false;
            lineHasOpenQuote_ = false;
        }
        if (part.find("//", lineStart) != std::string_view::npos) lineHasSlashes_ = true;
        for (std::size_t q = part.find('"', lineStart); q != std::string_view::npos; q = part.find('"', q + 1))
            if (regions_.at[rest_ + q] == Region::code) lineHasOpenQuote_ = true;
        done_ += part;
        rest_ = upTo;
    }

    std::string text_;
    TextRegions regions_;
    int lines_ = 0;
    std::string done_;
    std::size_t rest_ = 0;
    bool lineHasSlashes_ = false;
    bool lineHasOpenQuote_ = false;
};

// Is the first character after `from` that is neither whitespace nor inside a comment a '('.
bool callFollows(const CutText& t, std::size_t from) {
    const std::string& text = t.text();
    for (std::size_t j = from; j < text.size(); ++j)
        if (!isAflSpace(text[j]) && !t.insideComment(j)) return text[j] == '(';
    return false;
}

int removeCallsOf(AflDocument& doc, std::string_view name) {
    // A cut starts at a whole word and ends at ')', ';' or a blank, so it joins two non-word
    // characters: a plain word is never made anew across the join, and searching on in the rest
    // finds what a search in the new text would. Any other name rebuilds the text at every cut.
    const bool joinSafe = isPlainWord(name);
    int pos = findText(doc.text(), name, 0, true);
    if (pos < 0) return 0;
    CutText t(doc.text());
    int count = 0;
    while (pos >= 0) {
        const auto p = static_cast<std::size_t>(pos);
        const std::string& text = t.text();
        const bool call = !t.insideComment(p) && !t.insideString(p) && callFollows(t, p + name.size());
        const int end = call ? statementEnd(text, pos + 1, '(', t.regions()) : -1;
        if (end < 0) {
            pos = findText(text, name, p + name.size(), true);
            continue;
        }
        auto to = static_cast<std::size_t>(end);
        // A cut ending at the CR of a CR LF would leave a lone LF, which the editor makes a line break again.
        if (to < text.size() && text[to - 1] == '\r' && text[to] == '\n') --to;
        ++count;
        // The cut may rebuild the text, so the search runs on the text after the cut.
        const std::size_t resume = t.cut(p, to, joinSafe);
        pos = findText(t.text(), name, resume, true);
    }
    if (count > 0) doc.setText(t.finish());
    return count;
}

}  // namespace

int removeCalls(AflDocument& doc, std::string_view name, CallNotes& notes) {
    const int count = removeCallsOf(doc, name);
    if (count > 0) notes.entry(std::string(kNoteIndent) + std::string(name)).number = count;
    return count;
}

int removeAllCalls(AflDocument& doc, WizardLists& lists) {
    int total = 0;
    for (const auto& name : lists.buildRemoveList()) total += removeCalls(doc, name, lists.callNotes());
    return total;
}

int findPluginCalls(const AflDocument& doc, WizardLists& lists) {
    const auto& names = lists.buildPluginList();
    std::vector<std::vector<int>> found(names.size());
    std::unordered_map<std::string, std::size_t> index;
    bool plain = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        plain = plain && isPlainWord(names[i]);
        index.emplace(asciiLowered(names[i]), i);
    }
    const std::string_view t = doc.text();
    if (plain) {
        forEachWordRun(t, [&](std::size_t a, std::size_t b) {
            const auto hit = index.find(asciiLowered(t.substr(a, b - a)));
            if (hit != index.end() && !outsideCode(doc, static_cast<int>(a))) found[hit->second].push_back(static_cast<int>(a));
        });
    } else {
        for (std::size_t i = 0; i < names.size(); ++i)
            for (int p = findText(t, names[i], 0, true); p >= 0; p = findText(t, names[i], p + names[i].size(), true))
                if (!outsideCode(doc, p)) found[i].push_back(p);
    }
    int count = 0;
    auto& calls = lists.foundCalls();
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t k = 0; k < found[i].size(); ++k) calls.push_back(std::string(kNoteIndent) + names[i]);
        count += static_cast<int>(found[i].size());
    }
    return count;
}

}  // namespace zelvo::wizard
