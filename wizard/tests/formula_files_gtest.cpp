// The encodings of the formula files the window reads and writes: a Windows-1250 source shows its
// letters and comes back byte for byte around the sections the wizard inserts, in which the
// wizard's own Polish texts are Windows-1250 too; a UTF-8 source gives an all-UTF-8 formula; a
// name the source's encoding cannot hold is an invalid answer.
#include "wizard/core/formula_encoding.h"
#include "wizard/core/windows1250.h"
#include "wizard/tests/test_files.h"
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

// "ś" and "€" in Windows-1250 in a comment before the signals and in one after them.
const std::string kWindows1250Head = "// \x9c" "rednia \x80\r\nBuy = Cross(C, MA(C, 5));\r\nSell = Cross(MA(C, 5), C);\r\n";
const std::string kWindows1250Tail = "Plot(C, \"Kurs\", colorBlack); // koniec \xb9\xb3\xf3\r\n";

class FormulaFiles : public WindowTest {
public:
    std::string saved() const { return (zelvo::test::workDir() / "wynik.afl").string(); }
    // "Zapisz AFL" into wynik.afl, the question about the project never saved answered No.
    std::string generateAndSave() {
        click("btGeneruj");
        EXPECT_EQ(state().generatedUnsaved, 1);
        dialogs.answerNext(QString::fromStdString(saved()));
        boxes.answerNext(common::BoxButton::No);
        click("btZapisz");
        return readFile(saved());
    }
    // Page 1 with the ticker given by name; page 2 showing when it is complete.
    void answerGeneralNamed(const QString& ticker) {
        choose("rgTicker", 1);
        type("edName", ticker);
        choose("rgAccount", 0);
        choose("rgSignals", 1);
        tickTo("cbShow", Qt::Unchecked);
        tickTo("cbRefresh", Qt::Unchecked);
    }
};

TEST_F(FormulaFiles, AWindows1250SourceComesBackByteForByteAroundTheInsertedSections) {
    open();
    walkToSummary(kWindows1250Head + kWindows1250Tail);
    EXPECT_EQ(state().sourceEncoding, TextEncoding::windows1250);
    EXPECT_TRUE(editor("rEdit")->toPlainText().startsWith(QString("// średnia €\n")));
    const std::string file = generateAndSave();
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(editor("rGenAFL")->toPlainText().contains(QString("// koniec ąłó\n")));
    ASSERT_TRUE(window->generatedDocument().text().find("if(mBuy") > window->generatedDocument().text().find("Sell = Cross"));

    // the source's lines up to the signals, the inserted sections, the rest of the source
    const std::size_t head = file.find(kWindows1250Head);
    ASSERT_NE(head, std::string::npos);
    EXPECT_TRUE(file.ends_with(kWindows1250Tail));
    // the header and the sections are the generated text in Windows-1250, its own Polish
    // letters included, and nothing in the file is UTF-8
    EXPECT_EQ(utf8ToWindows1250(window->generatedDocument().text()), file);
    EXPECT_LT(file.find("\r\n// Formu\xb3" "a AFL wygenerowana przez zelvoABKreator\r\n"), 100u);
    EXPECT_EQ(file.find("\xc5\x82"), std::string::npos);
    EXPECT_EQ(decodeSource(file).text, window->generatedDocument().text());
}

TEST_F(FormulaFiles, AUtf8SourceGivesAnAllUtf8Formula) {
    struct Case {
        const char* what;
        std::string bom;
    };
    for (const Case& c : {Case{"without a byte order mark", ""}, Case{"with one, kept", std::string(kUtf8Bom)}}) {
        SCOPED_TRACE(c.what);
        open();
        walkToSummary(c.bom + kPlainSource);
        EXPECT_TRUE(editor("rEdit")->toPlainText().startsWith(QString("// Średnie\n")));
        const std::string file = generateAndSave();
        EXPECT_EQ(file, c.bom + window->generatedDocument().text());
        EXPECT_NE(file.find("// Formu\xc5\x82" "a AFL"), std::string::npos);
        EXPECT_NE(file.find("// \xc5\x9a" "rednie\r\n"), std::string::npos);
        window.reset();
    }
}

TEST_F(FormulaFiles, ANameTheSourcesEncodingCannotHoldIsAnInvalidAnswer) {
    struct Case {
        const char* what;
        std::string source;
        QString ticker;
        bool red;
    };
    const Case cases[] = {
        {"Cyrillic in a Windows-1250 formula", kWindows1250Head, "ЯНДЕКС", true},
        {"Cyrillic in a UTF-8 formula", kPlainSource, "ЯНДЕКС", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        loadSource(c.source);
        next();
        answerGeneralNamed(c.ticker);
        EXPECT_EQ(red("edName"), c.red);
        EXPECT_EQ(button("btDalej")->isEnabled(), !c.red);
        EXPECT_EQ(state().pageComplete[1], c.red ? 0 : 1);
        window.reset();
    }
}

TEST_F(FormulaFiles, ATickerInWindows1250IsWrittenInIt) {
    open();
    loadSource(kWindows1250Head);
    next();
    answerGeneralNamed("ŁÓDŹ");
    next();
    answerSecurity();
    next();
    answerPositions();
    next();
    answerOrders();
    next();
    const std::string file = generateAndSave();
    EXPECT_NE(file.find("\"\xa3\xd3" "D\x8f\""), std::string::npos);
    EXPECT_EQ(file.find("\xc5\x81"), std::string::npos);
}

// A name fit for the UTF-8 source it was typed for, then a Windows-1250 source loaded: the name
// turns red and the pages after page 1 close, so nothing is generated that could not be written.
TEST_F(FormulaFiles, ANameCheckedAgainWhenAnotherSourceIsLoaded) {
    open();
    loadSource(kPlainSource);
    next();
    answerGeneralNamed("ЯНДЕКС");
    next();
    ASSERT_EQ(activePage(), 2);
    clickTab(0);
    loadSource(kWindows1250Head);
    EXPECT_EQ(state().sourceEncoding, TextEncoding::windows1250);
    EXPECT_TRUE(red("edName"));
    EXPECT_EQ(state().pageComplete[1], 0);
    EXPECT_EQ(visibleTabs(), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace zelvo::wizard::test
