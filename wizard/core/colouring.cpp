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

// Paints every run of characters of `region` with `colour` and `style`; the string literals are
// marked as such too.
void paintRegion(AflDocument& doc, const TextRegions& regions, Region region, Rgb colour, FontStyle style) {
    const std::size_t n = regions.at.size();
    for (std::size_t i = 0; i < n;) {
        if (regions.at[i] != region) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && regions.at[j] == region) ++j;
        const int from = static_cast<int>(i);
        const int length = static_cast<int>(j - i);
        doc.setRangeStyle(from, length, colour, style);
        if (region == Region::string) doc.markString(from, length);
        i = j;
    }
}

// Block comments in `colour`, line comments always green.
void paintComments(AflDocument& doc, const TextRegions& regions, Rgb colour, FontStyle style) {
    paintRegion(doc, regions, Region::blockComment, colour, style);
    paintRegion(doc, regions, Region::lineComment, colour::green, style);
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
    paintComments(doc, findRegions(doc.text()), colour, style);
}

void colourStrings(AflDocument& doc, Rgb colour, FontStyle style) {
    paintRegion(doc, findRegions(doc.text()), Region::string, colour, style);
}

void colourWord(AflDocument& doc, std::string_view word, Rgb colour, FontStyle style) {
    const int n = doc.length();
    for (int pos = doc.find(word, 0, n, true); pos >= 0; pos = doc.find(word, pos + static_cast<int>(word.size()), n, true))
        if (doc.colourAt(pos) != colour::green) doc.setRangeStyle(pos, static_cast<int>(word.size()), colour, style);
}

void colourEditor(AflDocument& doc, WizardLists& lists) {
    const TextRegions regions = findRegions(doc.text());
    paintComments(doc, regions, colour::green, FontStyle::italic);
    paintRegion(doc, regions, Region::string, colour::maroon, FontStyle::regular);
    const auto names = namesToColour(lists);
    if (colourNamesByRuns(doc, names)) return;
    for (const auto& n : names) colourWord(doc, n.name, n.colour, n.style);
}

}  // namespace zelvo::wizard
