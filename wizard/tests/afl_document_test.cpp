// The editors' text model: line breaks, the string-list view, the editor's find and the colour map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizard/core/afl_document.h"
#include "wizard/core/string_list.h"

namespace zelvo::wizard {
namespace {

// Every kind of break becomes CRLF: a lone CR, a lone LF and CRLF each count as one, while LF
// followed by CR counts as two, so "d\n\r" ends in two CRLF. The bold red set before is gone at
// every position.
TEST(AflDocument, SettingTextMakesEveryLineBreakCrLfAndClearsColours) {
    AflDocument doc("x");
    doc.setRangeStyle(0, 1, colour::red, FontStyle::bold);
    doc.setText("a\rb\nc\r\nd\n\r");
    EXPECT_EQ(doc.text(), "a\r\nb\r\nc\r\nd\r\n\r\n");
    for (int p = 0; p < doc.length(); ++p) {
        EXPECT_EQ(doc.colourAt(p), colour::black);
        EXPECT_EQ(doc.styleAt(p), FontStyle::regular);
    }
}

TEST(AflDocument, StringListViewSplitsAtEveryLineBreak) {
    // "a\r\n\rb" gives an empty line between a and b because the lone CR after the pair is a break
    // of its own. listText ends the last line with CRLF too, but does not add one where it is
    // already there.
    EXPECT_EQ(splitLines("a\r\n\rb\nc"), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(listText("a\nb"), "a\r\nb\r\n");
    EXPECT_EQ(listText("a\r\n"), "a\r\n");
    struct Case {
        const char* text;
        int lines;
    };
    // A trailing CRLF adds no line, so "x\r\n" has one line and "\r\n\r\n" two, while the empty
    // text has none.
    for (const Case& c : {Case{"", 0}, Case{"x", 1}, Case{"x\r\n", 1}, Case{"x\r\ny", 2}, Case{"\r\n\r\n", 2}})
        EXPECT_EQ(AflDocument(c.text).lineCount(), c.lines) << c.text;
}

TEST(AflDocument, ColourProbesAndRangesStayInsideTheText) {
    AflDocument doc("abc");
    // Ranges are clipped to the text: start -5 with length 7 ends at 2, so only positions 0 and 1
    // turn blue.
    doc.setRangeStyle(-5, 7, colour::blue, FontStyle::bold);  // clipped to "ab"
    doc.setRangeStyle(2, 1000000, colour::green, FontStyle::italic);
    doc.setRangeStyle(3, 1, colour::red, FontStyle::regular);  // wholly outside
    EXPECT_EQ(doc.colourAt(0), colour::blue);
    EXPECT_EQ(doc.colourAt(1), colour::blue);
    EXPECT_EQ(doc.colourAt(2), colour::green);
    EXPECT_EQ(doc.styleAt(2), FontStyle::italic);
    // Probes outside 0 to length-1 report the default black instead of failing.
    for (int outside : {-1, -100, 3, 4}) EXPECT_EQ(doc.colourAt(outside), colour::black) << outside;
}

TEST(AflDocument, FindMatchesWholeWordsWithoutRegardToCase) {
    struct Case {
        std::string text;
        int wholeWord;
        int anywhere;
    };
    // A whole-word match needs no letter, digit or underscore on either side, and the two-byte
    // non-ASCII letter counts as a word character. Positions are byte offsets, so after that
    // letter the match anywhere is at 2.
    const std::vector<Case> cases = {
        {"BuyPrice = 1;", -1, 0},
        {"Buy_x = 1;", -1, 0},
        {"xBuy = 1;", -1, 1},
        {"BUY = 1;", 0, 0},
        {"Buy\xC4\x85 = 1;", -1, 0},  // a Polish letter glued to the name
        {"\xC4\x85" "Buy = 1;", -1, 2},
        {"x=(buy);", 3, 3},
        {"BuyPrice; Buy", 10, 0},
    };
    for (const auto& c : cases) {
        const AflDocument doc(c.text);
        EXPECT_EQ(doc.find("Buy", 0, doc.length(), true), c.wholeWord) << c.text;
        EXPECT_EQ(doc.find("Buy", 0, doc.length(), false), c.anywhere) << c.text;
    }
    const AflDocument doc("Buy Buy Buy");
    EXPECT_EQ(doc.find("buy", 1, doc.length(), true), 4);  // from 1, the length still the whole text
    // The range from 4 with length 3 holds exactly the second Buy.
    EXPECT_EQ(doc.find("buy", 4, 3, true), 4);
    EXPECT_EQ(doc.find("buy", 4, 2, true), -1);  // the match must lie within the range
    // A start past the end finds nothing, and an empty needle is never found.
    EXPECT_EQ(doc.find("buy", 20, 5, true), -1);
    EXPECT_EQ(doc.find("", 0, doc.length(), false), -1);
}

}  // namespace
}  // namespace zelvo::wizard
