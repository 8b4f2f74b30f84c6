// The insertion point: each source carries a '|' where the generated sections must go (taken out
// before the run), or expects -1 (no Buy assignment) or -2 (no Sell assignment).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizard/core/colouring.h"
#include "wizard/core/insert_point.h"
#include "wizard/core/text_search.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {
namespace {

struct Case {
    const char* what;
    std::string source;
    int failure = 0;  // -1 or -2 when no point is expected
};

const std::vector<Case> kCases = {
    {"Buy and Sell with Cross on one line, then a Plot line",
     "Buy = Cross(MA(C, 5), MA(C, 20)); Sell = Cross(MA(C, 20), MA(C, 5));\r\n|Plot(C, \"C\", colorRed);\r\n"},
    {"a line comment after the Sell assignment", "Buy = C > O;\r\nSell = C < O; // exit\r\n|x = 1;\r\n"},
    {"Buy == is no assignment", "Buy == 1;\r\nSell = 1;\r\n", -1},
    {"an element assignment counts", "Buy[0] = 1;\r\nSell = 0;\r\n|x = 1;\r\n"},
    {"an element index followed by >= counts too", "Sell = 0;\r\nBuy[0] >= 1;\r\n|x = 1;\r\n"},
    {"after an element index even == counts: its second '=' has no '=' after it",
     "Buy[0] == 1;\r\nSell = 0;\r\n|x = 1;\r\n"},
    {"Buy and Sell only inside a function called once later",
     "function signals()\r\n{\r\n  Buy = C > O;\r\n  Sell = C < O;\r\n}\r\nx = 1;\r\nsignals();  |y = 2;\r\n"},
    {"Buy inside an if block: in front of its closing brace",
     "Sell = 0;\r\nif (C > O)\r\n{\r\n  Buy = 1;\r\n|}\r\n"},
    {"assignments in comments do not count", "// Buy = 1;\r\n/* Buy = 2; */ Sell = 1;\r\n", -1},
    {"no Sell assignment", "Buy = 1;\r\nSell == 2;\r\n", -2},
    {"the last assignment wins; comments and semicolons are passed over",
     "Sell = 0;\r\nBuy = 0;\r\nBuy = C > O;;  /* c */ ; |Plot(C);\r\n"},
    {"the last Sell ends the text: the point is the text's end", "Buy = 0;\r\nSell = 1;|"},
    // user routines: a procedure is one as a function is
    {"Buy and Sell only inside a procedure called once later",
     "procedure signals()\r\n{\r\n  Buy = C > O;\r\n  Sell = C < O;\r\n}\r\nsignals();\r\n|Plot(C);\r\n"},
    {"a procedure before the last assignments, assigning Buy, called after them",
     "procedure setBuy(a)\r\n{\r\n  Buy = a;\r\n}\r\nSell = C < O;\r\nsetBuy(C > O);\r\n|Plot(C);\r\n"},
    {"a procedure after the top-level assignments that assigns Buy again",
     "Buy = C > O;\r\nSell = C < O;\r\nprocedure clean()\r\n{\r\n  Buy = ExRem(Buy, Sell);\r\n}\r\nclean();\r\n|Plot(C);\r\n"},
    {"procedure and function side by side",
     "function f(a)\r\n{\r\n  return a;\r\n}\r\nprocedure p(a)\r\n{\r\n  Sell = f(a);\r\n}\r\nBuy = 1;\r\np(0);\r\n|x = 1;\r\n"},
    // string literals are neither code nor comments
    {"printf(\"Buy = %g\", 1) is no Buy assignment", "Buy = 1;\r\nSell = 0;\r\n|printf(\"Buy = %g\", 1);\r\n"},
    {"an address in a string does not hide the assignment after it",
     "Buy = 1;\r\nu = \"http://host/x\"; Sell = 0;\r\n|x = 1;\r\n"},
    {"a ';' in a string does not end the assignment", "Buy = 1;\r\nSell = StrLen(\"a;b\") > 0;\r\n|x = 1;\r\n"},
    {"an '=' in a string makes no element assignment", "Buy = 1;\r\nSell = 0;\r\n|Buy[0] > StrLen(\"=\");\r\n"},
    {"a brace in a string does not close the block", "Sell = 0;\r\nif (C > O)\r\n{\r\n  Buy = 1; s = \"}\";\r\n|}\r\n"},
    {"Buy named in a string before its assignment in a block",
     "Sell = 0;\r\nif (C > O)\r\n{\r\n  printf(\"Buy\");\r\n  Buy = 1;\r\n  x = 2;\r\n|}\r\n"},
};

TEST(InsertPoint, LandsAfterTheLastSignalsOrFails) {
    WizardLists lists;
    for (const auto& c : kCases) {
        std::string source = c.source;
        const auto marker = source.find('|');
        if (marker != std::string::npos) source.erase(marker, 1);
        AflDocument doc(source);
        colourEditor(doc, lists);
        const int expected = c.failure != 0 ? c.failure : static_cast<int>(marker);
        EXPECT_EQ(findInsertPoint(doc), expected) << c.what;
    }
}

TEST(InsertPoint, SearchesReadTheCommentColour) {
    WizardLists lists;
    AflDocument doc("x Buy(1); /* Buy( */ { a { b } /* } */ c }\r\nBuy");
    colourEditor(doc, lists);
    EXPECT_EQ(lastOutside(doc, "buy"), 44);
    EXPECT_EQ(lastOutside(AflDocument("Buy"), "buy"), -1);  // position 0 is never returned
    EXPECT_EQ(firstCharOutside(doc, 6, doc.length(), '('), -1);  // the only later '(' lies in a comment
    const int open = firstCharOutside(doc, 0, doc.length(), '{');
    EXPECT_EQ(open, 21);
    EXPECT_EQ(matchingBracket(doc, 0, doc.length(), '{'), 41);
    EXPECT_EQ(matchingBracket(doc, 22, 30, '{'), 29);  // the inner block
    EXPECT_EQ(matchingBracket(doc, 0, 25, '{'), 24);   // the range ends first
    EXPECT_EQ(matchingBracket(doc, 5, 5, '{'), -1);
    EXPECT_EQ(lastCallEnd(doc, "x"), -1);
}

TEST(InsertPoint, StatementEndTakesTheSemicolonAndTheBlanksAfterIt) {
    struct Case {
        std::string text;
        int end;
    };
    // Indexes are 1-based; the statement starts at index 1.
    const std::vector<Case> cases = {
        {"f(a, (b));  x", 12},  // through the blanks before x
        {"f(a) + 1;", 4},       // ends at the bracket
        {"f(a);x", 5},          // the ';' with no blank after it
        {"f(a;", -1},           // never balanced
        {"f(a)   ", -1},        // only blanks after the bracket
        {"f(a);\r\n", 6},       // the last character is never looked at
    };
    for (const auto& c : cases) EXPECT_EQ(statementEnd(c.text, 1, '('), c.end) << c.text;
    EXPECT_EQ(findCharFrom("a;b;", 3, ';'), 4);
    EXPECT_EQ(findCharFrom("a;b", 3, ';'), -1);
}

}  // namespace
}  // namespace zelvo::wizard
