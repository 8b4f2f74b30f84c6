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

// One colouring case: a text and its expected map, with one letter per byte of the text; what
// names the case when the map differs.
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
    {"a string holding // starts no comment", "s = \"a//b\"; x", "kkkk" "mmmmmm" "kkk"},
    {"an address in a string leaves the rest of its line code", "u = \"http://host/x\"; Buy = 1;",
     "kkkk" "mmmmmmmmmmmmmmm" "kk" "KKK" "kkkkk"},
    {"an escaped quote does not end the string", "s = \"a\\\"b // c\"; x // d",
     "kkkk" "mmmmmmmmm" "K" "m" "kkkk" "gggg"},
    {"a quote in a comment starts no string", "// it's \"x\r\ny = \"z\";", "ggggggggggkk" "kkkk" "mmm" "k"},
    {"a quote with no other after it on its line starts nothing; the next line pairs its own",
     "x = \"a\r\ny = \"b\";", "kkkkkkkk" "kkkk" "mmm" "k"},
    {"a backslash before the line end leaves the quote open", "x = \"a\\\r\ny\" // c", "kkkkkkkkk" "kkk" "gggg"},
    {"an odd quote starts no string", "a \"b\" c \"d", "kk" "mmm" "k" "K" "k" "kk"},
    {"an unclosed block comment runs to the end", "x /* a\r\nBuy = 1;", "kk" "gggggggggggggg"},
    {"a // inside a block comment hides the rest of its line, the next line's comment counts",
     "/* // */ Buy = 1; // c\r\nx // d", "gggggggg" "k" "KKK" "kkkkkk" "kkkK" "kk" "kk" "gggg"},
    {"the library's functions red, table names blue, #-names whole", "kivSetInterval(\"\", 5); #include \"f\"; MA(C, 5)",
     "rrrrrrrrrrrrrr" "k" "mm" "kkkkkk" "bbbbbbbb" "k" "mmm" "kk" "bb" "k" "K" "kkkk"},
    {"a Polish letter glued to a name keeps it from being one", "Buy\xC4\x85 = 1",
     "kkkkk" "kkkk"},
    {"a string holding /* opens no block comment", "\"a /* b\" c */", "mmmmmmmm" "kKkkk"},
};

// Each case gets fresh WizardLists, so a rename filled for one case cannot reach the colouring of
// the next.
TEST(Colouring, GivesEachCaseItsColourMap) {
    for (const auto& c : kCases) {
        WizardLists lists;
        // Only a case with cenaBecomes set fills the rename list; every entry named cena is given
        // that value before the colouring runs.
        if (c.cenaBecomes) {
            for (auto& pair : lists.buildRenameList(true))
                if (pair.name == "cena") pair.value = c.cenaBecomes;
        }
        AflDocument doc(c.text);
        colourEditor(doc, lists);
        // Comparing through colourLetters shows bold as capitals, and c.what names the failing
        // case in the message.
        EXPECT_EQ(colourLetters(doc), c.letters) << c.what;
    }
}

TEST(Colouring, CommentsAreItalicAndASecondColouringChangesNothing) {
    WizardLists lists;
    AflDocument doc("\"a /* b\" c */ x; // d\r\n/* \"e */ f = \"g\";");
    colourEditor(doc, lists);
    const std::string first = colourLetters(doc);
    EXPECT_EQ(first, "mmmmmmmm" "kKkkkkkkk" "gggg" "kk" "gggggggg" "kkkkk" "mmm" "k");
    // Position 17 is the first slash of "// d", which must be italic; position 5 is the blank
    // inside the string, which must not be.
    EXPECT_TRUE(isItalic(doc.styleAt(17)));
    EXPECT_FALSE(isItalic(doc.styleAt(5)));
    // Colouring over the first pass's colours must give exactly the same letters.
    colourEditor(doc, lists);
    EXPECT_EQ(colourLetters(doc), first);
}

// findRegions works on the raw text and must agree with the colouring position by position: inside
// a comment exactly where the colour is green, and inside a string exactly where the document says
// so.
TEST(Colouring, RegionsAreWhatTheColouringShows) {
    WizardLists lists;
    // No rename is filled in this test, so one WizardLists serves every case.
    for (const auto& c : kCases) {
        AflDocument doc(c.text);
        colourEditor(doc, lists);
        const TextRegions regions = findRegions(doc.text());
        // There is one region entry per byte, which lets the loop index regions.at by the
        // document's positions.
        ASSERT_EQ(regions.at.size(), doc.text().size());
        for (int p = 0; p < doc.length(); ++p) {
            const auto at = static_cast<std::size_t>(p);
            EXPECT_EQ(regions.insideComment(at), doc.colourAt(p) == colour::green) << c.what << " at " << p;
            EXPECT_EQ(regions.insideString(at), doc.insideString(p)) << c.what << " at " << p;
        }
    }
    // Two block comments on one line reach the bound. On two lines the bound is not reached and
    // both comments are counted.
    EXPECT_TRUE(findRegions("/*a*/ /*b*/").blockBoundReached);
    EXPECT_FALSE(findRegions("/*a*/\r\n/*b*/").blockBoundReached);
    EXPECT_EQ(findRegions("/*a*/\r\n/*b*/").blockComments, 2);
}

}  // namespace
}  // namespace zelvo::wizard
