#include "wizard/core/colouring.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/ascii_text.h"
#include "wizard/core/afl_text.h"
#include "wizard/core/keyword_table.h"
#include "wizard/core/string_list.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {

namespace {

constexpr auto npos = std::string_view::npos;

// Comment and string colouring run on an editor and, for the comment state alone, on a plain
// mask of what a freshly set text would show.
class MaskCanvas {
public:
    explicit MaskCanvas(std::string_view text) : text_(text), marks_(text.size(), kBlack) {}
    std::string_view text() const { return text_; }
    int lineCount() const { return wizard::lineCount(text_); }
    Rgb colourAt(int p) const {
        const char m = marks_[static_cast<std::size_t>(p)];
        return m == kGreen ? colour::green : m == kBlack ? colour::black : colour::maroon;
    }
    void setRangeStyle(int p, int length, Rgb c, FontStyle) {
        const char m = c == colour::green ? kGreen : c == colour::black ? kBlack : kOther;
        std::fill_n(marks_.begin() + p, std::min<std::size_t>(length, marks_.size() - p), m);
    }
    std::vector<char> takeGreen() {
        for (auto& m : marks_) m = m == kGreen ? 1 : 0;
        return std::move(marks_);
    }

private:
    static constexpr char kBlack = 0, kGreen = 1, kOther = 2;
    std::string_view text_;
    std::vector<char> marks_;
};

struct DocumentCanvas {
    AflDocument& doc;
    std::string_view text() const { return doc.text(); }
    int lineCount() const { return doc.lineCount(); }
    Rgb colourAt(int p) const { return doc.colourAt(p); }
    void setRangeStyle(int p, int length, Rgb c, FontStyle s) { doc.setRangeStyle(p, length, c, s); }
};

struct BlockSearch {
    int found = 0;
    bool boundReached = false;
};

template <typename Canvas>
BlockSearch colourCommentsOn(Canvas& canvas, Rgb colour, FontStyle style) {
    const std::string_view t = canvas.text();
    BlockSearch blocks;
    const int bound = canvas.lineCount();
    std::size_t e = 0;
    while (blocks.found < bound) {
        const std::size_t s = t.find("/*", e);
        if (s == npos) break;
        const std::size_t close = t.find("*/", s);
        e = close == npos ? t.size() : close + 2;
        canvas.setRangeStyle(static_cast<int>(s), static_cast<int>(e - s), colour, style);
        ++blocks.found;
    }
    blocks.boundReached = blocks.found == bound && t.find("/*", e) != npos;

    for (std::size_t s = t.find("//"); s != npos;) {
        const std::size_t lineStart = [&] {
            const std::size_t brk = t.find_last_of("\r\n", s);
            return brk == npos ? 0 : brk + 1;
        }();
        const std::size_t lineEnd = std::min(t.find_first_of("\r\n", s), t.size());
        // Measured from the line's first "//", also when s is a later one.
        const std::size_t n = lineEnd - t.find("//", lineStart);
        if (canvas.colourAt(static_cast<int>(s)) == colour::black)
            canvas.setRangeStyle(static_cast<int>(s), static_cast<int>(n), colour::green, style);
        s = t.find("//", s + n);
    }
    return blocks;
}

template <typename Canvas>
void colourStringsOn(Canvas& canvas, Rgb colour, FontStyle style) {
    const std::string_view t = canvas.text();
    for (std::size_t s = t.find('"'); s != npos;) {
        const std::size_t e = t.find('"', s + 1);
        if (e == npos) break;
        if (canvas.colourAt(static_cast<int>(s)) == colour::black)
            canvas.setRangeStyle(static_cast<int>(s), static_cast<int>(e - s + 1), colour, style);
        s = t.find('"', e + 1);
    }
}

// One name to colour: its leading non-word characters ("#" of "#include") and its word.
struct NameColour {
    std::string prefix;
    Rgb colour;
    FontStyle style;
};

struct NamedColour {
    std::string name;
    Rgb colour;
    FontStyle style;
};

// Every name to colour, in the order the colouring applies them.
std::vector<NamedColour> namesToColour(WizardLists& lists) {
    std::vector<NamedColour> names;
    for (const auto& line : lists.keywordTable()) {
        if (line.find(' ') == std::string::npos) continue;
        const KeywordColour kc = keywordColour(line);
        names.push_back({std::string(keywordName(line)), kc.colour, kc.style});
    }
    for (const auto& pair : lists.buildRenameList(false)) names.push_back({pair.value, colour::olive, FontStyle::regular});
    return names;
}

// The whole-word occurrences of a name made of non-word characters and then word characters
// are exactly the maximal runs of word characters equal to its word part, preceded by its
// prefix: one pass over the runs with a hash lookup replaces a search per name. Where names
// share a run, they are applied in their order, so the last one wins as with a search per name.
bool colourNamesByRuns(AflDocument& doc, const std::vector<NamedColour>& names) {
    std::unordered_map<std::string, std::vector<std::pair<int, NameColour>>> byWord;
    std::size_t longest = 0;
    for (int order = 0; order < static_cast<int>(names.size()); ++order) {
        const auto& n = names[static_cast<std::size_t>(order)].name;
        std::size_t w = 0;
        while (w < n.size() && !isWordChar(n[w])) ++w;
        if (w == n.size() || !std::all_of(n.begin() + static_cast<std::ptrdiff_t>(w), n.end(), isWordChar)) return false;
        std::string key = n.substr(w);
        for (auto& ch : key) ch = platform::asciiLower(ch);
        longest = std::max(longest, key.size());
        const auto& named = names[static_cast<std::size_t>(order)];
        byWord[key].push_back({order, NameColour{n.substr(0, w), named.colour, named.style}});
    }

    struct Hit {
        int order;
        std::size_t start, length;
        const NameColour* name;
    };
    const std::string_view t = doc.text();
    std::string key;
    std::vector<Hit> hits;
    forEachWordRun(t, [&](std::size_t a, std::size_t b) {
        if (b - a > longest) return;
        key.assign(t.substr(a, b - a));
        for (auto& ch : key) ch = platform::asciiLower(ch);
        const auto found = byWord.find(key);
        if (found == byWord.end()) return;
        hits.clear();
        for (const auto& [order, name] : found->second) {
            const std::size_t p = name.prefix.size();
            if (a < p || !matchesAt(t, a - p, name.prefix) || (a - p > 0 && isWordChar(t[a - p - 1]))) continue;
            if (doc.colourAt(static_cast<int>(a - p)) == colour::green) continue;
            hits.push_back({order, a - p, b - a + p, &name});
        }
        std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.order < y.order; });
        for (const auto& h : hits)
            doc.setRangeStyle(static_cast<int>(h.start), static_cast<int>(h.length), h.name->colour, h.name->style);
    });
    return true;
}

}  // namespace

KeywordColour keywordColour(std::string_view line) {
    if (line.find("kiv$") != std::string_view::npos) return {colour::red, FontStyle::regular};
    if (line.find("lang#") != std::string_view::npos) return {colour::black, FontStyle::bold};
    return {colour::blue, FontStyle::regular};
}

void colourComments(AflDocument& doc, Rgb colour, FontStyle style) {
    DocumentCanvas canvas{doc};
    colourCommentsOn(canvas, colour, style);
}

void colourStrings(AflDocument& doc, Rgb colour, FontStyle style) {
    DocumentCanvas canvas{doc};
    colourStringsOn(canvas, colour, style);
}

void colourWord(AflDocument& doc, std::string_view word, Rgb colour, FontStyle style) {
    const int n = doc.length();
    for (int pos = doc.find(word, 0, n, true); pos >= 0; pos = doc.find(word, pos + static_cast<int>(word.size()), n, true))
        if (doc.colourAt(pos) != colour::green) doc.setRangeStyle(pos, static_cast<int>(word.size()), colour, style);
}

void colourEditor(AflDocument& doc, WizardLists& lists) {
    colourComments(doc, colour::green, FontStyle::italic);
    colourStrings(doc, colour::maroon, FontStyle::regular);
    const auto names = namesToColour(lists);
    if (colourNamesByRuns(doc, names)) return;
    for (const auto& n : names) colourWord(doc, n.name, n.colour, n.style);
}

CommentState commentState(std::string_view text) {
    MaskCanvas canvas(text);
    const BlockSearch blocks = colourCommentsOn(canvas, colour::green, FontStyle::italic);
    colourStringsOn(canvas, colour::maroon, FontStyle::regular);
    return CommentState{canvas.takeGreen(), blocks.found, blocks.boundReached};
}

}  // namespace zelvo::wizard
