// Whole-word renaming in generated text and the "_plug" suffixes of generated names.
#include <gtest/gtest.h>

#include <string>

#include "wizard/core/renames.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {
namespace {

// The matching ignores case, as "CHARTID" and "newbar" show, but needs word boundaries: a digit,
// letter or underscore beside the word blocks it. The result ends every line in CRLF, a last one
// included, and the count is the occurrences replaced.
TEST(ReplaceWord, ReplacesWholeWordsOnlyAndGivesTheListText) {
    struct Case {
        std::string text, word, replacement, after;
        int count;
    };
    const Case cases[] = {
        {"x = GetChartID();\r\nchartID = 1;\r\n", "chartID", "chartID_plug",
         "x = GetChartID();\r\nchartID_plug = 1;\r\n", 1},
        {"my_chartID chartID_x CHARTID 1chartID\n", "chartID", "c", "my_chartID chartID_x c 1chartID\r\n", 1},
        {"newbar = isNewBar();\r\nif (newbar) x;", "newBar", "newBar", "newBar = isNewBar();\r\nif (newBar) x;\r\n", 2},
        {"aaa aa", "aa", "b", "aaa b\r\n", 1},  // the scan resumes after each occurrence
    };
    for (const auto& c : cases) {
        // replaceWord edits its argument in place, so each case works on a copy.
        std::string text = c.text;
        EXPECT_EQ(replaceWord(text, c.word, c.replacement), c.count) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

// Answers "?" for a name the list lacks, so a missing entry fails the comparison instead of
// matching an empty value.
std::string valueOf(const WizardLists& lists, const std::string& name) {
    for (const auto& p : lists.renameList())
        if (p.name == name) return p.value;
    return "?";
}

TEST(ResolveRenames, ExtendsValuesTheSourceUsesAnywhere) {
    WizardLists lists;
    resolveRenames(AflDocument("cena = C; // Symbol\r\nx = \"chartID\";"), lists);
    EXPECT_EQ(valueOf(lists, "cena"), "cena_plug");
    EXPECT_EQ(valueOf(lists, "symbol"), "symbol_plug");    // in a comment, another case
    EXPECT_EQ(valueOf(lists, "chartID"), "chartID_plug");  // in a string
    EXPECT_EQ(valueOf(lists, "liczba"), "liczba");

    // Each call fills the list anew. "cena_plug" is already taken here, so the suffix is added
    // twice, while "mBuyX" is not the whole word "mBuy".
    resolveRenames(AflDocument("cena = 1; cena_plug = 2; mBuyX = 3;"), lists);
    EXPECT_EQ(valueOf(lists, "cena"), "cena_plug_plug");
    EXPECT_EQ(valueOf(lists, "symbol"), "symbol");  // the list was filled anew
    EXPECT_EQ(valueOf(lists, "mBuy"), "mBuy");
    EXPECT_EQ(lists.renameList().size(), 19u);
}

}  // namespace
}  // namespace zelvo::wizard
