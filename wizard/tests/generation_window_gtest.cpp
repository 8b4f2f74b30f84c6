// "Wygeneruj  AFL" on the summary page: the generated formula and its notes in the editors, the
// buttons and flags of a generation, and the first later answer that throws the formula away.
#include <QTextBlock>
#include <QTextFragment>

#include <functional>

#include "wizard/tests/golden_pairs.h"
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

using Generating = WindowTest;

// colours holds one entry per UTF-16 unit of text, so the two sizes match and can be compared
// index by index with the generator's side.
struct Shown {
    QString text;
    std::vector<QColor> colours;  // one per character; line breaks have none
};

// What the editor shows, line breaks as '\n'.
Shown shown(ui::RichEdit* e) {
    // Walks the blocks and puts '\n' between them, not after the last. fragment.length() counts
    // UTF-16 units, so each unit gets its fragment's foreground colour.
    Shown s;
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) {
        if (b != e->document()->begin()) s.text += '\n';
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            s.text += fragment.text();
            for (int i = 0; i < fragment.length(); ++i) s.colours.push_back(fragment.charFormat().foreground().color());
        }
    }
    return s;
}

// The same from the document the generator made: each character in the colour of its first byte.
Shown expected(const AflDocument& doc) {
    // A '\r' is taken as the start of CR LF and skipped together with its LF. The lead byte gives
    // the UTF-8 length, e.g. 'ł' leads with 0xC5, so 2 bytes make one QChar. A 4-byte sequence
    // makes two QChars, and each takes the colour of byte i.
    Shown s;
    const std::string& t = doc.text();
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] == '\r') {
            s.text += '\n';
            i += 2;
            continue;
        }
        const auto lead = static_cast<unsigned char>(t[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const QString c = QString::fromUtf8(t.data() + i, static_cast<qsizetype>(n));
        s.text += c;
        for (int k = 0; k < c.size(); ++k) s.colours.push_back(QColor::fromRgb(doc.colourAt(static_cast<int>(i))));
        i += n;
    }
    return s;
}

// The golden file is the expected output for the minimal answers, so the formula, sourceLines, the
// editor's text and every character's colour are checked against it.
TEST_F(Generating, TheButtonPutsTheGoldenFormulaIntoTheEditorAndOpensSavingIt) {
    open();
    answerMinimal();
    ASSERT_TRUE(button("btGeneruj")->isEnabled());
    click("btGeneruj");

    const std::string golden = readFile(dataPath("minimal.expected.afl"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(window->generatedDocument().text(), golden);
    EXPECT_EQ(*state().sourceLines, golden);
    const Shown view = shown(editor("rGenAFL"));
    const Shown model = expected(window->generatedDocument());
    EXPECT_EQ(view.text, model.text);
    EXPECT_EQ(view.colours, model.colours);
    // Guards against a comparison that passes only because both sides came out uncoloured.
    EXPECT_NE(std::count(model.colours.begin(), model.colours.end(), QColor(Qt::black)),
              static_cast<long>(model.colours.size()));  // coloured, not all black

    // the notes in front, the closing lines bold, regular, bold
    EXPECT_EQ(pcEdits()->currentIndex(), 2);
    ui::RichEdit* notes = editor("rUwagi");
    EXPECT_EQ(notes->toPlainText(),
              "\nKod został wygenerowany.\n\nWynikowy AFL nie musi być optymalny z punktu widzenia obliczeniowego.\n\n"
              "Użytkownik powinien samodzielnie sprawdzić poprawność kodu!");
    // Block 1 is the first sentence, bold; block 3 is the second sentence, regular.
    EXPECT_EQ(notes->document()->findBlockByNumber(1).begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(notes->document()->findBlockByNumber(3).begin().fragment().charFormat().fontWeight(), QFont::Normal);

    // A successful generation switches Generuj off and Zapisz and Export on, and marks the formula
    // unsaved without marking the project modified.
    EXPECT_FALSE(button("btGeneruj")->isEnabled());
    EXPECT_TRUE(button("btZapisz")->isEnabled());
    EXPECT_TRUE(button("btExport")->isEnabled());
    EXPECT_EQ(state().projectModified, 0);
    EXPECT_EQ(state().generatedUnsaved, 1);
    EXPECT_EQ(state().autoSaved, 0);
}

// Each change starts from a fresh window with a generated formula. The first later answer must
// empty the document and the editor, disable saving and exporting, and mark the project modified.
// window.reset() keeps one case's window out of the next.
TEST_F(Generating, TheFirstLaterAnswerThrowsTheFormulaAway) {
    struct Change {
        const char* what;
        std::function<void(WindowTest&)> steps;
    };
    const Change changes[] = {
        {"the ticker",
         [](WindowTest& t) {
             t.clickTab(1);
             t.choose("rgTicker", 1);
             t.type("edName", "KGHM");
         }},
        {"the share count",
         [](WindowTest& t) {
             t.clickTab(3);
             t.setSpin("csCount", 250);
         }},
        {"the comments", [](WindowTest& t) {
             t.clickTab(0);
             t.tick("cbComments");
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        open();
        walkToSummary();
        click("btGeneruj");
        ASSERT_FALSE(window->generatedDocument().text().empty());
        c.steps(*this);
        EXPECT_EQ(window->generatedDocument().text(), "");
        EXPECT_EQ(editor("rGenAFL")->toPlainText(), "");
        EXPECT_FALSE(button("btZapisz")->isEnabled());
        EXPECT_FALSE(button("btExport")->isEnabled());
        EXPECT_EQ(state().projectModified, 1);
        window.reset();
    }
}

// Clicking twice shows that a failed run leaves Generuj enabled and generatedUnsaved at 0, so
// nothing ready for saving carries over.
TEST_F(Generating, AFormulaWithoutSellIsNotGeneratedAndTheButtonsStay) {
    open();
    walkToSummary(readFile(dataPath("no-sell.afl")));
    click("btGeneruj");
    click("btGeneruj");  // the first run's flags stay, so it can run again
    EXPECT_TRUE(editor("rUwagi")->toPlainText().endsWith(
        "\nNie można odnaleźć definicji sygnału SELL!\n\nNie można wygenerować poprawnego kodu AFL."));
    EXPECT_TRUE(button("btGeneruj")->isEnabled());
    EXPECT_FALSE(button("btZapisz")->isEnabled());
    EXPECT_EQ(state().generatedUnsaved, 0);
    EXPECT_EQ(state().projectModified, 1);
}

}  // namespace
}  // namespace zelvo::wizard::test
