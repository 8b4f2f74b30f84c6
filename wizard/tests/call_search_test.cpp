// Cutting calls of the listed functions, and finding calls of the library's functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizard/core/call_search.h"
#include "wizard/core/colouring.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {
namespace {

using Notes = std::vector<std::pair<std::string, int>>;

// Flattens the notes to text and number pairs, so a whole list of notes compares in one EXPECT_EQ.
Notes notesOf(const CallNotes& notes) {
    Notes out;
    for (const auto& e : notes.entries()) out.emplace_back(e.text, e.number);
    return out;
}

TEST(RemoveCalls, CutsRealCallsAndLeavesEverythingElse) {
    struct Case {
        const char* what;
        std::string source;
        std::string after;
        int cut;
    };
    // Together the cases show what a cut takes: the name, any comment before its bracket, the
    // arguments, a following ';', and the blanks and line break after it. The name matches without
    // regard to case, as "applystop" shows. Names inside strings or comments, and calls without a
    // closing bracket, stay as they are.
    const std::vector<Case> cases = {
        {"a comment naming it stays; the call goes with its ';' and the blanks after it",
         "// ApplyStop(0, 1, 5);\r\nApplyStop(stopTypeLoss, stopModePercent, 2*ATR(14), True);   \r\nBuy = 1;\r\n",
         "// ApplyStop(0, 1, 5);\r\nBuy = 1;\r\n", 1},
        {"a call whose end cannot be found is left", "x = 1;\r\nApplyStop(1, 2\r\nBuy = 1;",
         "x = 1;\r\nApplyStop(1, 2\r\nBuy = 1;", 0},
        {"a name that is no call is left, also inside a string",
         "Title = \"uses ApplyStop\"; Plot(C, \"C\", colorRed);\r\nApplyStop = 3; x = ApplyStop;\r\n",
         "Title = \"uses ApplyStop\"; Plot(C, \"C\", colorRed);\r\nApplyStop = 3; x = ApplyStop;\r\n", 0},
        {"a comment between the name and its bracket", "ApplyStop /* stop */ (0, 1, 5); x = 1;", "x = 1;", 1},
        {"a call ending the statement at its bracket", "x = ApplyStop(1) + 2;", "x =  + 2;", 1},
        {"calls one after another, C/100 in an argument",
         "ApplyStop(0, 1, C/100);\r\nApplyStop(1, 1, 2);\r\napplystop(2, 1, 3); x = 1;", "x = 1;", 3},
        {"an assigned call leaves its left side", "bo = ApplyStop();\r\nx = 1;", "bo = x = 1;", 1},
        {"the last statement of a text with LF line ends keeps its line break", "Buy = 1;\nApplyStop(1);\n",
         "Buy = 1;\r\n\r\n", 1},
        {"a call inside a string is no call", "Title = \"ApplyStop(1); PlotShapes(\";\r\nx = 1;",
         "Title = \"ApplyStop(1); PlotShapes(\";\r\nx = 1;", 0},
        {"a bracket in a string argument does not end the call", "ApplyStop(1, \"a)b\");\r\nx = 1;", "x = 1;", 1},
        {"an address in a string does not hide the call after it", "s = \"http://x\"; ApplyStop(1);\r\nx = 1;",
         "s = \"http://x\"; x = 1;", 1},
        {"a quote left open before the call on its line, closed after a cut that joins lines",
         "x = \" ApplyStop(1);\r\n y = \"/*\"; ApplyStop(2); z;", "x = \" y = \"/*\"; ApplyStop(2); z;", 1},
        {"a cut that rebuilds the text (its argument holds a quote) is followed by the next one",
         "Buy = 1;\r\nSell = 0;\r\nApplyStop(\"a\"); x;ApplyStop(1);\r\n", "Buy = 1;\r\nSell = 0;\r\nx;\r\n", 2},
    };
    // A case with cuts adds one note whose text is the name indented by three spaces and whose
    // number is the count of cuts; a case without cuts leaves the notes empty.
    for (const auto& c : cases) {
        AflDocument doc(c.source);
        CallNotes notes;
        EXPECT_EQ(removeCalls(doc, "ApplyStop", notes), c.cut) << c.what;
        EXPECT_EQ(doc.text(), c.after) << c.what;
        EXPECT_EQ(notesOf(notes), c.cut ? (Notes{{"   ApplyStop", c.cut}}) : Notes{}) << c.what;
    }
}

// Nothing is cut here, so the green that colourEditor gave the comment is still there afterwards.
TEST(RemoveCalls, LeavesTheColoursAloneWhenNothingIsCut) {
    WizardLists lists;
    AflDocument doc("// ApplyStop(1);\r\nx = 1;");
    colourEditor(doc, lists);
    EXPECT_EQ(removeCalls(doc, "ApplyStop", lists.callNotes()), 0);
    EXPECT_EQ(doc.colourAt(0), colour::green);
    EXPECT_EQ(removeCalls(doc, "x", lists.callNotes()), 0);  // x is no call
}

TEST(RemoveCalls, RemoveAllCallsSumsOverTheListAndNotesInAlphabeticalOrder) {
    WizardLists lists;
    // PlotShapes is added the way the pipeline adds it. ApplyStop and GetTradingInterface are
    // already in the list built from the keyword table, since both are cut below.
    lists.buildRemoveList().push_back("PlotShapes");
    AflDocument doc(
        "PlotShapes(IIf(Buy, shapeUpArrow, shapeNone), colorGreen);\r\n"
        "ApplyStop(0, 1, 5);\r\nti = GetTradingInterface(\"IB\");\r\nApplyStop(1, 1, 2*ATR(14));\r\nBuy = 1;");
    // The four cuts are two of ApplyStop, one of GetTradingInterface and one of PlotShapes. The
    // assigned GetTradingInterface call leaves "ti = " joined to the next statement left. The
    // notes come out alphabetically even though PlotShapes appears first in the text.
    EXPECT_EQ(removeAllCalls(doc, lists), 4);
    EXPECT_EQ(doc.text(), "ti = Buy = 1;");
    EXPECT_EQ(notesOf(lists.callNotes()),
              (Notes{{"   ApplyStop", 2}, {"   GetTradingInterface", 1}, {"   PlotShapes", 1}}));
}

// The search is by name: bare kivBuy counts, KIVBUY matches regardless of case, and kivBuyX is
// another name. kivSetTrading counts through the list the plugin list appends, and the kivSell in
// the line comment is skipped.
TEST(FindPluginCalls, CountsCallsOutsideCommentsInListOrder) {
    WizardLists lists;
    AflDocument doc("kivSetTrading(\"\", 1); // kivSell(\"\")\r\nx = KIVBUY(\"\", \"\", 1, 0); kivBuy;\r\nkivBuyX = 1;");
    colourEditor(doc, lists);
    EXPECT_EQ(findPluginCalls(doc, lists), 3);
    // Each hit is recorded indented and spelled as in the list, in list order, so both kivBuy hits
    // come before kivSetTrading.
    EXPECT_EQ(lists.foundCalls(), (std::vector<std::string>{"   kivBuy", "   kivBuy", "   kivSetTrading"}));

    // Each document gets a fresh WizardLists, so each foundCalls check is independent of the
    // earlier search.
    WizardLists named;
    AflDocument inString("Title = \"kivBuy(\"; Buy = 1; Sell = 0;");
    colourEditor(inString, named);
    // A name inside a string literal is not counted.
    EXPECT_EQ(findPluginCalls(inString, named), 0);

    WizardLists none;
    AflDocument commented("/* kivBuy(\"\", \"\", 1, 0); */ Buy = 1;");
    colourEditor(commented, none);
    // A block comment hides the call, and with no hit foundCalls stays empty.
    EXPECT_EQ(findPluginCalls(commented, none), 0);
    EXPECT_TRUE(none.foundCalls().empty());
}

}  // namespace
}  // namespace zelvo::wizard
