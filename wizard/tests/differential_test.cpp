// The product's colouring and analysis against the step-by-step oracle, on crafted texts that
// reach the corners of the cut bookkeeping and on random texts made of AFL's troublesome tokens.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "wizard/core/call_search.h"
#include "wizard/core/colouring.h"
#include "wizard/core/insert_point.h"
#include "wizard/core/renames.h"
#include "wizard/core/text_search.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/tests/colour_letters.h"
#include "wizard/tests/literal_analysis.h"
#include "wizard/tests/random_afl.h"

namespace zelvo::wizard {
namespace {

using test::colourLetters;

void expectSameColours(const AflDocument& oracle, const AflDocument& ours, const std::string& step, const std::string& text) {
    ASSERT_EQ(oracle.text(), ours.text()) << step << "\n" << text;
    EXPECT_EQ(colourLetters(oracle), colourLetters(ours)) << step << "\n" << text;
    EXPECT_EQ(test::styleDigits(oracle), test::styleDigits(ours)) << step << "\n" << text;
}

std::vector<std::pair<std::string, int>> notesOf(WizardLists& lists) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& e : lists.callNotes().entries()) out.emplace_back(e.text, e.number);
    return out;
}

bool sameFunctions(const std::vector<UserFunction>& a, const std::vector<UserFunction>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].openPos != b[i].openPos || a[i].closePos != b[i].closePos ||
            a[i].assignsWord != b[i].assignsWord)
            return false;
    return true;
}

bool sameBlocks(const std::vector<BraceBlock>& a, const std::vector<BraceBlock>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].wordPos != b[i].wordPos || a[i].openPos != b[i].openPos || a[i].closePos != b[i].closePos) return false;
    return true;
}

// The generation's steps on one text, oracle and product side by side.
void compareOn(const std::string& text) {
    SCOPED_TRACE(text);
    WizardLists oracleLists, ourLists;
    oracleLists.buildRemoveList().push_back("PlotShapes");
    ourLists.buildRemoveList().push_back("PlotShapes");
    AflDocument oracle(text), ours(text);

    literal::colourEditor(oracle, oracleLists);
    colourEditor(ours, ourLists);
    expectSameColours(oracle, ours, "first colouring", text);
    EXPECT_EQ(literal::findPluginCalls(oracle, oracleLists), findPluginCalls(ours, ourLists));
    EXPECT_EQ(oracleLists.foundCalls(), ourLists.foundCalls());

    literal::resolveRenames(oracle, oracleLists);
    resolveRenames(ours, ourLists);
    for (std::size_t i = 0; i < ourLists.renameList().size(); ++i)
        EXPECT_EQ(oracleLists.renameList()[i].value, ourLists.renameList()[i].value);

    EXPECT_EQ(literal::removeAllCalls(oracle, oracleLists), removeAllCalls(ours, ourLists));
    ASSERT_EQ(oracle.text(), ours.text()) << "after the cuts";
    EXPECT_EQ(notesOf(oracleLists), notesOf(ourLists));

    // Without a cut this colours the text a second time over its first colours.
    literal::colourEditor(oracle, oracleLists);
    colourEditor(ours, ourLists);
    expectSameColours(oracle, ours, "colouring after the cuts", text);

    for (const char* word : {"buy", "sell"}) {
        auto oracleFunctions = literal::findUserFunctions(oracle);
        auto ourFunctions = findUserFunctions(ours);
        EXPECT_TRUE(sameFunctions(oracleFunctions, ourFunctions));
        EXPECT_EQ(literal::lastAssignment(oracle, word, oracleFunctions), lastAssignment(ours, word, ourFunctions));
        EXPECT_TRUE(sameFunctions(oracleFunctions, ourFunctions)) << word;
        EXPECT_TRUE(sameBlocks(literal::findBraceBlocks(oracle, word, 0), findBraceBlocks(ours, word, 0))) << word;
        EXPECT_EQ(literal::lastOutside(oracle, word), lastOutside(ours, word)) << word;
    }
    EXPECT_EQ(literal::findInsertPoint(oracle), findInsertPoint(ours));
}

TEST(Differential, CraftedTextsAgreeWithTheOracle) {
    const std::vector<std::string> crafted = {
        // a cut call whose argument holds one quote: the strings after it pair differently
        "ApplyStop(1, \");\r\nx = \"a // b\";\r\nBuy = 1; Sell = \"2\";\r\nApplyStop(2);\r\n",
        // an argument holding "//" in a string
        "ApplyStop(1, \"//\");\r\nBuy = 1; // c ApplyStop(3);\r\nSell = 2;\r\n",
        // cuts that bring a '/' next to a '*' or a '/'
        "x = a/ApplyStop(1)*b;\r\nBuy = 1;\r\nSell = 2;\r\n*/ ApplyStop(2);\r\nApplyStop(4);",
        "y = 1/ApplyStop(1)/2; ApplyStop(3);\r\nBuy = 1; Sell = 1;",
        "z = 2*ApplyStop(1)/ 3; ApplyStop(5) */ Buy = 1; Sell = 2;",
        // block comments on few lines: the cuts take lines away until the count bites
        "ApplyStop(1);\r\nApplyStop(2);\r\nBuy=1;\r\nSell=2; /*a*/ /*b*/ /*c*/ /* ApplyStop(9); */ x;",
        "/*a*/ /*b*/ ApplyStop(1);\r\nApplyStop(2); /*c*/ ApplyStop(3);\r\nBuy = 1; Sell = 2;",
        // a line joined behind a "//" that lies in a block comment
        "/* // */ ApplyStop(1);\r\nx = 1; // ApplyStop(2);\r\nBuy = 1;\r\nSell = 2;",
        // a string opened before a block comment and closed inside it, coloured twice
        "Buy = 1; Sell = 2; s = \"a /* b\" c */ x;",
        // assigned calls, calls of every removable name, functions and blocks
        "function f(a)\r\n{\r\n  Buy = a;\r\n  Sell = !a;\r\n  return ApplyStop(0, 1, C/100);\r\n}\r\n"
        "bo = GetBacktesterObject(); EnableRotationalTrading();\r\nf(1);\r\nif (x) { Buy[1] = 0; }\r\n"
        "PlotShapes(IIf(Buy, 1, 0), colorGreen, 0, L, -12);\r\n",
        // LF and CR line ends
        "Buy = 1;\nSell = 2;\nApplyStop(1);\n",
        "Buy = 1;\rApplyStop(1);\rSell = 2;\r",
    };
    for (const auto& text : crafted) compareOn(text);
}

class RandomTexts : public testing::TestWithParam<unsigned> {};

// One run per seed, so that they run side by side.
TEST_P(RandomTexts, AgreeWithTheOracle) {
    std::mt19937 random(GetParam());
    for (int i = 0; i < test::kRandomTextsPerSeed; ++i) {
        const std::string text = test::randomAflText(random);
        compareOn(text);
        if (HasFailure()) break;  // one failing text tells enough
    }
}

INSTANTIATE_TEST_SUITE_P(Differential, RandomTexts, testing::ValuesIn(test::kRandomSeeds));

}  // namespace
}  // namespace zelvo::wizard
