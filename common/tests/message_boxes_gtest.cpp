#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/message_boxes.h"

using namespace zelvo::common;

namespace {

QMessageBox* visibleBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

TEST(QtMessageBoxes, ANonModalBoxReturnsAtOnceAndGoesWhenTheUserClosesIt) {
    QWidget owner;
    owner.show();
    QtMessageBoxes boxes;
    // The buttons field is a bit mask: a single button is cast to unsigned, and several are joined
    // with |.
    BoxRequest request{QStringLiteral("BŁĄD"), QStringLiteral("Pierwsza linia\r\n\r\nDruga"), BoxIcon::Warning,
                       static_cast<unsigned>(BoxButton::Ok), false, &owner};
    EXPECT_EQ(boxes.show(request), BoxButton::None);

    QPointer<QMessageBox> box = visibleBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("BŁĄD"));
    // The CR LF pairs of the request are shown as plain LF.
    EXPECT_EQ(box->text(), QStringLiteral("Pierwsza linia\n\nDruga"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->parentWidget(), &owner);

    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    // The box is deleted some time after the click, so the test processes events for up to 20 s
    // until the QPointer turns null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 20000));
}

TEST(QtMessageBoxes, AModalBoxAnswersTheButtonTheUserClicked) {
    QtMessageBoxes boxes;
    BoxRequest request{QStringLiteral("Uwaga!"), QStringLiteral("Projekt został zmieniony !\r\nCzy chcesz go zapisać?"),
                       BoxIcon::Question, BoxButton::Yes | BoxButton::No | BoxButton::Cancel, true, nullptr};
    // Clicks No, Yes and Cancel in that order, so an answer that matched only the button's
    // position in the box would fail.
    for (const auto& [qt, ours] : {std::pair{QMessageBox::No, BoxButton::No}, std::pair{QMessageBox::Yes, BoxButton::Yes},
                                   std::pair{QMessageBox::Cancel, BoxButton::Cancel}}) {
        // the user, once the box is up
        QTimer::singleShot(0, [qt = qt] {
            (void)QTest::qWaitFor([] { return visibleBox() != nullptr; }, 20000);
            if (QMessageBox* box = visibleBox()) QTest::mouseClick(box->button(qt), Qt::LeftButton);
        });
        // Blocks until the timer's click closes the box, then returns that button in the BoxButton
        // form.
        EXPECT_EQ(boxes.show(request), ours);
    }
}

TEST(RecordingMessageBoxes, KeepsEveryRequestAndAnswersModalOnesFromItsQueue) {
    RecordingMessageBoxes boxes;
    const BoxRequest question{QStringLiteral("Uwaga!"), QStringLiteral("?"), BoxIcon::Question,
                              BoxButton::Yes | BoxButton::No, true, nullptr};
    const BoxRequest notice{QStringLiteral("BŁĄD"), QStringLiteral("!"), BoxIcon::Warning,
                            static_cast<unsigned>(BoxButton::Ok), false, nullptr};
    boxes.answerNext(BoxButton::No);
    EXPECT_EQ(boxes.show(question), BoxButton::No);
    // The mask here is Yes|No, so the first button offered is Yes.
    EXPECT_EQ(boxes.show(question), BoxButton::Yes);  // no answer queued: the first button offered
    EXPECT_EQ(boxes.show(notice), BoxButton::None);   // non-modal: nothing to answer
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[2].caption, QStringLiteral("BŁĄD"));
    EXPECT_FALSE(boxes.shown()[2].modal);
}

TEST(RecordingMessageBoxes, ReportsAModalBoxNoAnswerWasQueuedFor) {
    RecordingMessageBoxes boxes;
    std::vector<QString> reported;
    boxes.onUnexpected([&](const BoxRequest& r) { reported.push_back(r.text); });
    const BoxRequest question{QStringLiteral("Uwaga!"), QStringLiteral("Zapisać?"), BoxIcon::Question,
                              BoxButton::Yes | BoxButton::No | BoxButton::Cancel, true, nullptr};
    boxes.answerNext(BoxButton::Cancel);
    EXPECT_EQ(boxes.show(question), BoxButton::Cancel);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(boxes.allAnswered());
    boxes.show({QStringLiteral("BŁĄD"), QStringLiteral("!"), BoxIcon::Warning, static_cast<unsigned>(BoxButton::Ok),
                false, nullptr});
    EXPECT_TRUE(reported.empty());  // a non-modal box asks nothing
    boxes.show(question);
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("Zapisać?")});
}

}  // namespace
