// Colouring: each case is a text and its expected colour map, one letter per character
// (k black, g green, m maroon, b blue, r red, o olive; capital for bold).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizard/core/colouring.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/tests/colour_letters.h"

namespace zelvo::wizard {
namespace {

using test::colourLetters;

struct Case {
    const char* what;
    std::string text;
    std::string letters;
    const char* cenaBecomes = nullptr;  // the rename list filled, cena given this value
};

const std::vector<Case> kCases = {
    {"two block comments on the only line: the line count lets one through", "/*a*/ x /*b*/",
     "ggggg" "kkk" "kkkkk"},
    {"block comments counted up to the line count", "/*a*/ /*b*/\r\n/*c*/",
     "ggggg" "k" "ggggg" "kk" "kkKkk"},  // the third is code: its C is a name
    {"names in a comment stay green; in a string they are coloured over the maroon",
     "x = \"MA kivBuy Buy\"; // MA", "kkkk" "m" "bb" "m" "rrrrrr" "m" "KKK" "m" "kk" "ggggg"},
    {"a renamed value is olive, the user's plain name stays black", "cena = 1; cena_plug = 2;",
     "kkkk" "kkkkkk" "ooooooooo" "kkkkk", "cena_plug"},
    {"a string holding // : the line is green from the //, the quoted part maroon", "s = \"a//b\"; x",
     "kkkk" "mmmmmm" "ggg"},
    {"an odd quote starts no string", "a \"b\" c \"d", "kk" "mmm" "k" "K" "k" "kk"},
    {"an unclosed block comment runs to the end", "x /* a\r\nBuy = 1;", "kk" "gggggggggggggg"},
    {"a // inside a block comment hides the rest of its line, the next line's comment counts",
     "/* // */ Buy = 1; // c\r\nx // d", "gggggggg" "k" "KKK" "kkkkkk" "kkkK" "kk" "kk" "gggg"},
    {"the library's functions red, table names blue, #-names whole", "kivSetInterval(\"\", 5); #include \"f\"; MA(C, 5)",
     "rrrrrrrrrrrrrr" "k" "mm" "kkkkkk" "bbbbbbbb" "k" "mmm" "kk" "bb" "k" "K" "kkkk"},
    {"a Polish letter glued to a name keeps it from being one", "Buy\xC4\x85 = 1",
     "kkkkk" "kkkk"},
    {"a string opened before a block comment and closed inside it colours that part maroon",
     "\"a /* b\" c */", "mmmmmmmm" "ggggg"},
};

TEST(Colouring, GivesEachCaseItsColourMap) {
    for (const auto& c : kCases) {
        WizardLists lists;
        if (c.cenaBecomes) {
            for (auto& pair : lists.buildRenameList(true))
                if (pair.name == "cena") pair.value = c.cenaBecomes;
        }
        AflDocument doc(c.text);
        colourEditor(doc, lists);
        EXPECT_EQ(colourLetters(doc), c.letters) << c.what;
    }
}

TEST(Colouring, CommentsAreItalicAndColouringASecondTimeWorksOverTheFirst) {
    WizardLists lists;
    AflDocument doc("\"a /* b\" c */");
    colourEditor(doc, lists);
    EXPECT_TRUE(isItalic(doc.styleAt(12)));
    EXPECT_FALSE(isItalic(doc.styleAt(5)));  // the string took it back
    // The opening quote is maroon now, so the string no longer counts and the comment is whole again.
    colourEditor(doc, lists);
    EXPECT_EQ(colourLetters(doc), "mmm" "gggggggggg");
}

TEST(Colouring, CommentStateIsWhatAFreshColouringShowsGreen) {
    WizardLists lists;
    for (const auto& c : kCases) {
        AflDocument doc(c.text);
        colourEditor(doc, lists);
        const CommentState state = commentState(doc.text());
        ASSERT_EQ(state.inComment.size(), doc.text().size());
        for (int p = 0; p < doc.length(); ++p)
            EXPECT_EQ(state.inComment[static_cast<std::size_t>(p)] != 0, doc.colourAt(p) == colour::green) << c.what << " at " << p;
    }
    EXPECT_TRUE(commentState("/*a*/ /*b*/").blockBoundReached);
    EXPECT_FALSE(commentState("/*a*/\r\n/*b*/").blockBoundReached);
    EXPECT_EQ(commentState("/*a*/\r\n/*b*/").blockComments, 2);
}

}  // namespace
}  // namespace zelvo::wizard
