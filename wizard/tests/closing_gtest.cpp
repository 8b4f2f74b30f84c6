// Closing the window: asked about only once a source exists and something is unsaved, and a
// Cancel keeps the window open.
#include <QSignalSpy>

#include "wizard/tests/window_test.h"

namespace zelvo::wizard::test {
namespace {

using Closing = WindowTest;

// Ticking an answer marks the project modified. With no source loaded, closingAsks is false, so
// Koniec1 closes the window without any box and emits closed once.
TEST_F(Closing, RightAfterStartNothingIsAskedEvenAfterAnswersChanged) {
    open();
    tick("cbComments");
    ASSERT_EQ(state().projectModified, 1);
    QSignalSpy closed(window.get(), &ui::WizardWindow::closed);
    menu("Koniec1");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(Closing, AnUnsavedFormulaIsAskedAboutAndCancelKeepsTheWindow) {
    open();
    walkToSummary();
    click("btGeneruj");
    // Generating clears projectModified but sets generatedUnsaved, and that flag alone makes
    // closing ask.
    ASSERT_EQ(state().projectModified, 0);
    ASSERT_EQ(state().generatedUnsaved, 1);
    QSignalSpy closed(window.get(), &ui::WizardWindow::closed);

    boxes.answerNext(common::BoxButton::Cancel);
    // Cancel makes close() return false, and the window stays visible without emitting closed.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.shown().size(), 1u);
    const common::BoxRequest& asked = boxes.shown()[0];
    EXPECT_EQ(asked.caption, "Uwaga!");
    EXPECT_EQ(asked.text, "Projekt został zmieniony !\r\nCzy chcesz go zapisać?");
    EXPECT_EQ(asked.buttons, common::BoxButton::Yes | common::BoxButton::No | common::BoxButton::Cancel);
    EXPECT_TRUE(asked.modal);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closed.count(), 0);

    // With No, the close through the menu shows one more box and then closes the window without
    // saving.
    boxes.answerNext(common::BoxButton::No);
    menu("Koniec1");
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(Closing, ChangedAnswersAfterALoadAreAskedAbout) {
    open();
    loadSource();
    // Loading a source gives both the source and a modified project, so close() asks; answering No
    // lets it return true.
    ASSERT_EQ(state().projectModified, 1);
    boxes.answerNext(common::BoxButton::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace
}  // namespace zelvo::wizard::test
