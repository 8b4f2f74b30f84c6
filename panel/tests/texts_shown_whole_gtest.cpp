// Every text of every window of the panel shows whole where the system gives other fonts than the
// designed ones (here, whatever stands in for Tahoma and MS Sans Serif): each label, button, group
// title and column header is at least as large as its text needs, and each header lies inside the
// list that shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "panel/core/panel_commands.h"
#include "panel/ui/panel_program.h"
#include "platform/clock.h"

using namespace zelvo;

namespace {

// Builds the failure line: class name, object name, quoted text and the needed and available sizes
// in pixels.
std::string described(const QWidget& widget, const QString& text, int needs, int has) {
    return widget.metaObject()->className() + std::string(" ") + widget.objectName().toStdString() + " \"" +
           text.toStdString() + "\": needs " + std::to_string(needs) + ", has " + std::to_string(has);
}

// The texts of the window's shown widgets that do not show whole.
std::vector<std::string> cutTexts(const QWidget& window) {
    std::vector<std::string> cut;
    const auto check = [&](const QWidget& widget, const QString& text, int needs, int has) {
        if (needs > has) cut.push_back(described(widget, text, needs, has));
    };
    // findChildren visits every descendant. Widgets that are not visible within the window, such
    // as a hidden memo or an inactive tab page, are skipped, so those parts must be checked again
    // after they are shown.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty()) {
            // A wrapped label is measured by the height it needs at its current width; an
            // unwrapped label is measured by the width of its size hint.
            if (label->wordWrap()) {
                check(*label, label->text(), label->heightForWidth(label->width()), label->height());
            } else {
                check(*label, label->text(), label->sizeHint().width(), label->width());
            }
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget); button && !button->text().isEmpty()) {
            // the style's least width of a button is no need of its text
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // A copy is taken because remove changes the string in place. The & marks a mnemonic
            // and is not drawn, so it must not count toward the needed width.
            const QString shown = QString(button->text()).remove(QLatin1Char('&'));
            check(*button, shown, button->fontMetrics().horizontalAdvance(shown), contents.width());
        } else if (const auto* box = qobject_cast<const QAbstractButton*>(widget); box && !box->text().isEmpty()) {
            check(*box, box->text(), box->sizeHint().width(), box->width());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            // A group box's minimum size hint covers its title, so a narrower box cuts the title.
            check(*group, group->title(), group->minimumSizeHint().width(), group->width());
        } else if (const auto* header = qobject_cast<const QHeaderView*>(widget);
                   header && header->orientation() == Qt::Horizontal) {
            // Each visible section of a horizontal header is checked twice: its width against its
            // size hint, and its right end against the viewport's width.
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section)) continue;
                const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
                check(*header, text, header->sectionSizeHint(section), header->sectionSize(section));
                // and inside the list, not past its right edge
                check(*header, text, header->sectionViewportPosition(section) + header->sectionSize(section),
                      header->viewport()->width());
            }
        }
    }
    return cut;
}

// The designed texts of a grid's first column (the order-details window's field names).
std::vector<std::string> cutLabelColumn(const QTableView& grid) {
    // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so the call
    // goes through the base reference. The virtual call still reaches the table's own version.
    const auto& view = static_cast<const QAbstractItemView&>(grid);
    std::vector<std::string> cut;
    if (view.sizeHintForColumn(0) > grid.columnWidth(0))
        cut.push_back(described(grid, QStringLiteral("column 0"), view.sizeHintForColumn(0), grid.columnWidth(0)));
    return cut;
}

class TextsShownWhole : public ::testing::Test {
protected:
    // The recording boxes, dialogs and clock are declared before program, so they are constructed
    // before the program that is given references to them.
    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    platform::ManualClock clock;
    panel::PanelProgram program{boxes, dialogs, clock};

    void SetUp() override { ASSERT_TRUE(program.start()); }

    // Shows the window as its menu item or its model does, and lets it lay itself out.
    static void shown(QWidget& window, const std::function<void()>& show) {
        // After showing, the test waits until the window is exposed and then processes pending
        // events, so that layouts have settled before any widget is measured.
        show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }
};

TEST_F(TextsShownWhole, TheMainWindowWithAndWithoutItsLogMemo) {
    panel::MainWindow& main = *program.mainWindow();
    shown(main, [] {});
    EXPECT_EQ(cutTexts(main), std::vector<std::string>{});
    // The memo item is triggered directly rather than clicked. Processing events lets the wider
    // layout apply before the second check.
    main.findChild<QAction*>(QStringLiteral("mnPakazLogi"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(cutTexts(main), std::vector<std::string>{});
}

TEST_F(TextsShownWhole, TheAccountsWindow) {
    panel::PanelCore& core = *program.core();
    // A row is filled before the window is shown, so the measured columns hold data as well as
    // headers.
    core.state().accounts.fillAccounts("00-22-123456", "CASH=1000.00", "FREE=250.50", "TYPE=2");
    shown(*program.accountsWindow(), [&] { core.menuActions().showAccounts(); });
    EXPECT_EQ(cutTexts(*program.accountsWindow()), std::vector<std::string>{});
}

TEST_F(TextsShownWhole, TheClearProtectionsDialog) {
    shown(*program.clearProtectionsDialog(), [&] { program.clearProtectionsDialog()->show(); });
    EXPECT_EQ(cutTexts(*program.clearProtectionsDialog()), std::vector<std::string>{});
}

TEST_F(TextsShownWhole, TheSettingsDialogOnBothPages) {
    panel::SettingsDialog& setup = *program.settingsDialog();
    shown(setup, [&] { setup.show(); });
    EXPECT_EQ(cutTexts(setup), std::vector<std::string>{});
    // Index 1 is the second page; its widgets were skipped on the first check because they were
    // not visible.
    setup.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(cutTexts(setup), std::vector<std::string>{});
}

TEST_F(TextsShownWhole, TheInformationOrderDetailsAndAboutWindows) {
    panel::PanelState& state = program.core()->state();
    shown(*program.informationWindow(), [&] { state.information.show(); });
    EXPECT_EQ(cutTexts(*program.informationWindow()), std::vector<std::string>{});
    shown(*program.orderDetailsWindow(), [&] { state.orderDetails.show(); });
    EXPECT_EQ(cutTexts(*program.orderDetailsWindow()), std::vector<std::string>{});
    // The grid's first column holds field names as cells rather than as labels or headers, so the
    // general check does not see them and they are measured here.
    EXPECT_EQ(cutLabelColumn(*program.orderDetailsWindow()->findChild<QTableView*>(QStringLiteral("sgOrder"))),
              std::vector<std::string>{});
    shown(*program.aboutBox(), [&] { program.aboutBox()->show(); });
    EXPECT_EQ(cutTexts(*program.aboutBox()), std::vector<std::string>{});
}

TEST_F(TextsShownWhole, TheManualOrderWindowWithEachOfItsAnswers) {
    panel::PanelState& state = program.core()->state();
    shown(*program.manualOrderWindow(), [&] { state.manualOrder.show(); });
    EXPECT_EQ(cutTexts(*program.manualOrderWindow()), std::vector<std::string>{});
    for (const char* answer : {panel::kOrderFailedText, panel::kOrderAcceptedText}) {
        // Each answer text is set in turn and measured in the same window after events are
        // processed.
        state.manualOrder.setStatus(answer, panel::kRed);
        QApplication::processEvents();
        EXPECT_EQ(cutTexts(*program.manualOrderWindow()), std::vector<std::string>{}) << answer;
    }
}

TEST_F(TextsShownWhole, TheAlertWindowWithEachOfItsTexts) {
    panel::AlertWindowModel& alert = program.core()->state().alert;
    for (const char* text : {panel::kKivOfflineText, panel::kKivNoOrdersText, panel::kKivNoLinkText}) {
        // The text is set before the window is shown, so each text is laid out and measured in its
        // own pass.
        alert.setText(text);
        shown(*program.alertWindow(), [&] { alert.show(); });
        EXPECT_EQ(cutTexts(*program.alertWindow()), std::vector<std::string>{}) << text;
    }
}

}  // namespace
