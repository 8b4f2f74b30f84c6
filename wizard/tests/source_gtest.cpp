// Choosing and loading the source formula through the window: an accepted source shown and
// leading on, a refused one shown with its notes, and a file that gives nothing. Which sources are
// refused and with which notes is checked without the window.
#include <QTextBlock>

#include <optional>

#include "wizard/tests/sources.h"
#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

using Source = WindowTest;

// A QTextDocument always holds at least one block, so an empty editor would otherwise give one
// empty string. The lineCount check makes it give an empty list instead.
std::vector<std::string> lines(ui::RichEdit* e) {
    std::vector<std::string> out;
    if (e->lineCount() == 0) return out;
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) out.push_back(b.text().toStdString());
    return out;
}

// The exact text of the refusal box, with "\r\n" line breaks.
const char kRefusal[] =
    "Znaleziono odwołania do funkcji plugina!\r\nSkrypt AFL nie może być redagowany za pomocą tego edytora!";


// A source with only Buy and Sell is accepted and leads on. One that calls the library's trading
// functions is refused: its text stays on screen, and the notes list each call found.
TEST_F(Source, AcceptedOrRefusedWithItsNotes) {
    struct Case {
        const char* what;
        std::string source;
        // The indented names of the calls found. refusalNotes wraps them in the heading and
        // closing lines of the notes.
        std::vector<std::string> refusal;  // the middle of the notes; empty: accepted
    };
    const Case cases[] = {
        {"a formula with Buy and Sell", kPlainSource, {}},
        {"a formula that already trades", "Buy = C > O;\r\nSell = C < O;\r\nkivSell(\"\", \"\", 1, 0);\r\nkivCash(\"\");\r\n",
         {"   kivSell", "   kivCash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        const bool refused = !c.refusal.empty();
        // Only a refusal shows a box, so an answer is queued just for that case, and the accepted
        // case must record no box at all.
        if (refused) boxes.answerNext(common::BoxButton::Ok);
        loadSource(c.source);
        EXPECT_EQ(window->sourceDocument().text(), c.source);
        // The editor shows "\r\n" as "\n", while the source document keeps the loaded text
        // unchanged.
        EXPECT_EQ(editor("rEdit")->toPlainText(), QString::fromStdString(c.source).replace("\r\n", "\n"));
        EXPECT_EQ(state().sourceAccepted, refused ? 0 : 1);
        EXPECT_EQ(button("btDalej")->isEnabled(), !refused);
        EXPECT_EQ(state().projectModified, refused ? 0 : 1);
        EXPECT_EQ(visibleTabs(), std::vector<int>{0});
        if (refused) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].caption, "zelvoABKreator");
            EXPECT_EQ(boxes.shown()[0].text.toStdString(), kRefusal);
            EXPECT_EQ(boxes.shown()[0].buttons, static_cast<unsigned>(common::BoxButton::Ok));
            EXPECT_EQ(lines(editor("rUwagi")), refusalNotes(c.refusal));
            // Tab 2 of the edit tabs is the notes tab, brought forward on a refusal.
            EXPECT_EQ(pcEdits()->currentIndex(), 2);
            // the refused source stays on screen, but nothing of it remains in the project
            EXPECT_EQ(state().sourceLines, std::string());
            EXPECT_EQ(state().projectData.aflFile, "");
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(lines(editor("rUwagi")).empty());
            EXPECT_EQ(pcEdits()->currentIndex(), 0);
            EXPECT_EQ(state().sourceLines, c.source);
            EXPECT_EQ(state().projectData.aflFile, edit("leAFL")->text().toStdString());
        }
        // A fresh window and an empty box record keep one case's boxes from counting in the next.
        window.reset();
        boxes.clear();
    }
}

TEST_F(Source, AFileThatGivesNothingIsAWarningAndARedPath) {
    // An empty optional string writes an empty file, while nullopt leaves no file, so both kinds
    // of file that gives nothing are covered.
    for (const std::optional<std::string>& content : {std::optional<std::string>(""), std::optional<std::string>()}) {
        SCOPED_TRACE(content ? "empty file" : "missing file");
        open();
        // A good source is loaded first, so the checks below show that the failed load clears it,
        // not merely that nothing was ever loaded.
        loadSource();
        const std::string path = (zelvo::test::workDir() / "pusty.afl").string();
        // Removed first so the missing-file case cannot see the file the empty case wrote in the
        // same work folder.
        std::filesystem::remove(path);
        if (content) write("pusty.afl", *content);
        boxes.answerNext(common::BoxButton::Ok);
        load(path);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, "zelvoABKreator");
        EXPECT_EQ(boxes.shown()[0].text, "Uwaga! Nie został wczytany kod AFL");
        EXPECT_EQ(boxes.shown()[0].icon, common::BoxIcon::Warning);
        EXPECT_EQ(boxes.shown()[0].owner, window.get());
        EXPECT_TRUE(red("leAFL"));
        EXPECT_EQ(editor("rEdit")->toPlainText(), "");
        EXPECT_EQ(window->sourceDocument().text(), "");
        EXPECT_EQ(state().sourceLines, std::string());
        // choosing a file again makes the path white
        dialogs.answerNext(QString::fromStdString(path));
        click("Button11");
        EXPECT_FALSE(red("leAFL"));
        window.reset();
        boxes.clear();
    }
}

TEST_F(Source, ChoosingAFileAsksWithTheAflFiltersAndACancelChangesNothing) {
    open();
    dialogs.answerNext(std::nullopt);
    click("Button11");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const common::FileDialogRequest& asked = dialogs.shown()[0];
    EXPECT_EQ(asked.kind, common::FileDialogKind::Open);
    EXPECT_EQ(asked.title, "Otwórz skrypt AFL");
    // The filters are passed exactly in this order and wording.
    EXPECT_EQ(asked.filters, (QStringList{"Plik AFL (*afl)", "Plik tekstowy (*.txt)", "Dowolny plik (*)"}));
    EXPECT_FALSE(button("Button7")->isEnabled());
    EXPECT_EQ(edit("leAFL")->text(), "");

    // with the path emptied again, "Wczytaj" does nothing at all
    dialogs.answerNext(QString::fromStdString(write("a.afl", kPlainSource)));
    click("Button11");
    ASSERT_TRUE(button("Button7")->isEnabled());
    // Button7 stays enabled after the path is cleared, so the click reaches the load handler,
    // which must ignore an empty path.
    type("leAFL", "");
    click("Button7");
    // sourceLines stays nullopt rather than becoming an empty string: no load was attempted at
    // all.
    EXPECT_FALSE(state().sourceLines.has_value());
    EXPECT_EQ(window->sourceDocument().text(), "");
}

TEST_F(Source, ARefusedSourceStaysRefusedWhenTheWizardStartsAgain) {
    open();
    boxes.answerNext(common::BoxButton::Ok);
    loadSource("Buy = 1;\r\nSell = 0;\r\nkivBuy(\"\", \"\", 1, 0);\r\n");
    ASSERT_EQ(state().sourceAccepted, 0);
    // Restarting the wizard loads the same file again and refuses it again, so a second box answer
    // is needed.
    boxes.answerNext(common::BoxButton::Ok);  // loaded again, refused again
    menu("Uruchomwizarda1");
    EXPECT_NE(editor("rEdit")->toPlainText(), "");
    EXPECT_TRUE(button("Button7")->isEnabled());
    EXPECT_FALSE(button("btDalej")->isEnabled());
    EXPECT_EQ(visibleTabs(), std::vector<int>{0});
}

}  // namespace
}  // namespace zelvo::wizard::test
