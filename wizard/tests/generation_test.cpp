// The generation pipeline: its notes, its failures, repeated runs on the same lists, the plot
// section and the names it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "wizard/core/generation.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/tests/colour_letters.h"

namespace zelvo::wizard {
namespace {

// Runs generateFormula on small sources and checks the notes it writes, how it fails, the formula
// it builds and the colours in that formula. Most tests use a fresh WizardLists, but one reuses
// the same lists over several runs to show that each run rebuilds the remove list. kClosing is the
// closing text that success leaves at the end of the notes. A failed run gives a non-positive
// insertPoint, -1 when BUY is missing and -2 when SELL is missing, and its formula equals
// sourceLines.
const std::string kClosing =
    "\r\nKod został wygenerowany.\r\n\r\nWynikowy AFL nie musi być optymalny z punktu widzenia obliczeniowego.\r\n"
    "\r\nUżytkownik powinien samodzielnie sprawdzić poprawność kodu!";

// Sets positionCount to 10 and the given showSignals; every other field keeps the value of a
// default-constructed AflSettings.
AflSettings settings(int showSignals = 0) {
    AflSettings s;
    s.positionCount = 10;
    s.showSignals = showSignals;
    return s;
}

// Each case fixes the whole notes text, so the order, the blank lines in front of each section and
// the cut and warning lists are all checked at once.
TEST(Generation, NotesTellWhatWasCutWarnedAndWhetherItWorked) {
    struct Case {
        const char* what;
        std::string source;
        int showSignals;
        // On failure this is the exact insertPoint expected, -1 or -2.
        int result;  // > 0: generated
        std::string notes;
    };
    // ApplyStop's two separated calls are counted as "x2" and sorted ahead of GetTradingInterface.
    // EnableScript is listed as a warning even though it stands in a comment. With Buy and no
    // Sell, the cut section still comes first and the failure lines take the place of kClosing.
    const Case cases[] = {
        {"nothing to cut or warn about", "Buy = C > O;\r\nSell = C < O;\r\n", 0, 1, kClosing},
        {"cut calls, alphabetically with their counts",
         "ApplyStop(0, 1, 2);\r\nGetTradingInterface(\"IB\");\r\nApplyStop(1, 1, 5);\r\nBuy = C > O;\r\nSell = C < O;\r\n", 0, 1,
         "\r\nZ oryginalnego kodu usunięto wywołania następujących funkcji (liczba z prawej pokazuje liczbę wywołań)\r\n"
         "   ApplyStop x2\r\n   GetTradingInterface x1\r\n"
         "Funkcje te zostały usunięte z powodu wystąpienia potencjalnych kolizji z kodem dodanym przez edytor.\r\n" + kClosing},
        {"a warning function named in a comment",
         "// EnableScript(\"jscript\");\r\nBuy = C > O; CreateObject;\r\nSell = C < O;\r\n", 0, 1,
         "\r\nW kodzie AFL wykryto następujące wywołania:\r\n   CreateObject\r\n   EnableScript\r\n"
         "Funkcje te mogą być potencjalnym źródłem błędnego działania kodu wynikowego.\r\n" + kClosing},
        {"PlotShapes cut while the signals are shown",
         "Buy = C > O;\r\nSell = C < O;\r\nPlotShapes(Buy, colorGreen);\r\n", 1, 1,
         "\r\nZ oryginalnego kodu usunięto wywołania następujących funkcji (liczba z prawej pokazuje liczbę wywołań)\r\n"
         "   PlotShapes x1\r\n"
         "Funkcje te zostały usunięte z powodu wystąpienia potencjalnych kolizji z kodem dodanym przez edytor.\r\n" + kClosing},
        {"Buy without Sell", "ApplyStop(0, 1, 2);\r\nBuy = C > O;\r\n", 0, -2,
         "\r\nZ oryginalnego kodu usunięto wywołania następujących funkcji (liczba z prawej pokazuje liczbę wywołań)\r\n"
         "   ApplyStop x1\r\n"
         "Funkcje te zostały usunięte z powodu wystąpienia potencjalnych kolizji z kodem dodanym przez edytor.\r\n"
         "\r\nNie można odnaleźć definicji sygnału SELL!\r\n\r\nNie można wygenerować poprawnego kodu AFL."},
        {"no Buy, only in a comment", "// Buy = 1;\r\nSell = C < O;\r\n", 0, -1,
         "\r\nNie można odnaleźć definicji sygnału BUY!\r\n\r\nNie można wygenerować poprawnego kodu AFL."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WizardLists lists;
        // The click flag is false throughout, so PlotShapes in the fourth case is cut by
        // showSignals alone.
        const Generation g = generateFormula(c.source, settings(c.showSignals), false, "d", lists);
        EXPECT_EQ(g.notes.text(), c.notes);
        if (c.result > 0) {
            EXPECT_GT(g.insertPoint, 0);
            EXPECT_NE(g.formula.text().find("kivInit();"), std::string::npos);
        } else {
            // The failure code is the insertPoint itself, so no separate result field is checked.
            EXPECT_EQ(g.insertPoint, c.result);
            // The source behind its empty line, cut calls gone, nothing assembled.
            EXPECT_EQ(g.formula.text().find("kivInit"), std::string::npos);
            // Cutting happens before the failure is found: ApplyStop is gone even though nothing
            // was assembled.
            EXPECT_EQ(g.formula.text().find("ApplyStop"), std::string::npos);
            EXPECT_EQ(g.sourceLines, g.formula.text());
        }
    }
}

TEST(Generation, ClosingNotesAreBoldTenThenRegularNineThenBoldTen) {
    WizardLists lists;
    const Generation g = generateFormula("Buy = 1;\r\nSell = 0;\r\n", settings(), false, "d", lists);
    const auto& lines = g.notes.lines();
    ASSERT_EQ(lines.size(), 6u);
    const FontStyle styles[] = {FontStyle::bold, FontStyle::regular, FontStyle::bold};
    const int sizes[] = {10, 9, 10};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].style, styles[i / 2]) << i;  // the empty line in front takes the style too
        EXPECT_EQ(lines[i].pointSize, sizes[i / 2]) << i;
    }
}

// The same lists serve every run. After two shown runs PlotShapes is listed once, not twice, and a
// hidden run removes it again, so the list is rebuilt on each run rather than added to.
TEST(Generation, PlotShapesIsCutOnlyWhileTheSignalsAreShown) {
    const std::string source = "Buy = C > O;\r\nSell = C < O;\r\nPlotShapes(Buy, colorGreen);\r\n";
    WizardLists lists;
    const auto plotShapesListed = [&] {
        const auto& names = lists.buildRemoveList();
        return std::count(names.begin(), names.end(), "PlotShapes");
    };
    for (int run = 0; run < 2; ++run) {
        const Generation shown = generateFormula(source, settings(1), true, "d", lists);
        EXPECT_EQ(plotShapesListed(), 1);
        EXPECT_EQ(shown.formula.text().find("PlotShapes(Buy"), std::string::npos);
    }
    const Generation hidden = generateFormula(source, settings(0), false, "d", lists);
    EXPECT_EQ(plotShapesListed(), 0);
    EXPECT_NE(hidden.formula.text().find("PlotShapes(Buy, colorGreen);"), std::string::npos);
    // With nothing cut, the notes are only the closing text.
    EXPECT_EQ(hidden.notes.text(), kClosing);
}

// With showSignals 0 nothing is cut, so the user's Plot stays. The click flag adds exactly this
// plot section at the end of the formula, and sourceLines follows it.
TEST(Generation, PlotSectionFollowsTheBoxAtTheClick) {
    const std::string source = "Buy = C > O;\r\nSell = C < O;\r\nPlot(C, \"C\", colorBlack);\r\n";
    WizardLists lists;
    const Generation without = generateFormula(source, settings(0), false, "d", lists);
    const Generation with = generateFormula(source, settings(0), true, "d", lists);
    const std::string plot = "\r\n\r\nPlotShapes( IIf(Ref(Buy, -1), shapeUpArrow, shapeNone), colorBrightGreen, 0, "
                             "Ref(BuyPrice, -1), -12 );\r\nPlotShapes( IIf(Ref(Sell, -1), shapeDownArrow, shapeNone), "
                             "colorRed, 0, Ref(SellPrice, -1), -24 );\r\n\r\n";
    EXPECT_EQ(without.formula.text().find("PlotShapes"), std::string::npos);
    EXPECT_EQ(with.formula.text(), without.formula.text() + plot);
    EXPECT_EQ(with.sourceLines, with.formula.text());
}

// The user's own "cena" forces the generated variable to become "cena_plug". Its nine letters are
// coloured 'o' while the user's four letters stay 'k'. users + 2 skips the CR LF in front of the
// match. positionKind 1 with positionValue 1000 yields "pozycje = int(1000/cena_plug)".
TEST(Generation, GeneratedNamesStepAsideForTheUsersAndAreColouredOlive) {
    const std::string source = "cena = LastValue(C);\r\nBuy = cena > 10;\r\nSell = cena < 5;\r\n";
    AflSettings s = settings();
    s.positionKind = 1;
    s.positionValue = 1000;
    WizardLists lists;
    const Generation g = generateFormula(source, s, false, "d", lists);
    const std::string& text = g.formula.text();
    const std::string letters = test::colourLetters(g.formula);
    const auto generated = text.find("cena_plug = LastValue(C);\r\npozycje = int(1000/cena_plug);");
    ASSERT_NE(generated, std::string::npos);
    EXPECT_EQ(letters.substr(generated, 9), "ooooooooo");
    const auto users = text.find("\r\ncena = LastValue(C);\r\nBuy = cena > 10;");
    ASSERT_NE(users, std::string::npos);
    EXPECT_EQ(letters.substr(users + 2, 4), "kkkk");
}

// appendStyledLine splits at CR LF and at a bare LF, so "\r\nbold\nlast" becomes three lines ("",
// "bold", "last"); with "first" and the final "" that makes five. text() joins the lines with CR
// LF and adds none after the last one.
TEST(NotesDocument, AppendedTextsBecomeLinesWithTheirStyle) {
    NotesDocument notes;
    notes.appendLine("first");
    notes.appendStyledLine("\r\nbold\nlast", FontStyle::bold, 10);
    notes.appendLine("");
    ASSERT_EQ(notes.lines().size(), 5u);
    EXPECT_EQ(notes.text(), "first\r\n\r\nbold\r\nlast\r\n");
    EXPECT_EQ(notes.lines()[0].style, FontStyle::regular);
    // A plain appendLine leaves the style regular and the point size 0.
    EXPECT_EQ(notes.lines()[0].pointSize, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(notes.lines()[i].style, FontStyle::bold);
        EXPECT_EQ(notes.lines()[i].pointSize, 10);
    }
}

}  // namespace
}  // namespace zelvo::wizard
