// The mode group, the instrument list and the test and trace items on the real main window, clicked
// with QTest, with the library's side of the connection receiving what the panel sends.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/control_state_store.h"
#include "common/message_boxes.h"
#include "common/radio_group.h"
#include "panel/core/panel_settings.h"
#include "panel/tests/library_peer.h"
#include "panel/tests/panel_modules.h"
#include "panel/tests/widget_waits.h"
#include "panel/ui/main_window.h"
#include "platform/clock.h"
#include "protocol/command_texts.h"
#include "protocol/panel_message.h"

using namespace zelvo;
using panel::MainWindow;
using panel::test::LibraryPeer;
using panel::test::pump;
namespace cmd = protocol::cmd;
namespace msg = protocol::msg;

namespace {

using Texts = std::vector<std::string>;

class TradingWindow : public ::testing::Test, public panel::test::PanelModules {
protected:
    std::unique_ptr<panel::PanelCore> core;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<LibraryPeer> peer;
    std::size_t seen = 0;  // messages the test has looked at

    void SetUp() override {
        core = std::make_unique<panel::PanelCore>(coreModules());
        window = std::make_unique<MainWindow>(*core, boxes);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        peer = std::make_unique<LibraryPeer>(pump);
        ASSERT_TRUE(peer->connect());
        ASSERT_TRUE(peer->waitForReplies(1));
        ASSERT_TRUE(peer->waitUntil([&] { return peer->messages().size() == 2; }));  // the settings
        seen = 2;
    }

    common::RadioGroup& modeGroup() { return *window->findChild<common::RadioGroup*>(QStringLiteral("rgAuto")); }
    QTableView& instrumentList() { return *window->findChild<QTableView*>(QStringLiteral("lvAktywne")); }

    // Lines from the library, answered before the test goes on.
    void lines(const Texts& texts) {
        const std::size_t replies = peer->replies().size();
        for (const std::string& text : texts) peer->send(text);
        ASSERT_TRUE(peer->waitForReplies(replies + texts.size()));
    }

    int rowOf(const QString& caption) {
        const QAbstractItemModel& model = *instrumentList().model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString() == caption) return row;
        return -1;
    }
    bool ticked(const QString& caption) {
        return instrumentList().model()->index(rowOf(caption), 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    // A click on the item's round button (the middle of a wide item can lie past its text).
    void chooseMode(int item) {
        QRadioButton* button = modeGroup().item(item);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // A click on the row's check box, where the list's delegate draws it.
    void clickBox(const QString& caption) {
        QTableView& view = instrumentList();
        const QModelIndex index = view.model()->index(rowOf(caption), 0);
        ASSERT_TRUE(index.isValid()) << caption.toStdString();
        QStyleOptionViewItem option;
        option.initFrom(view.viewport());
        option.rect = view.visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = index.data().toString();
        const QRect box = view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    }

    // The messages after the ones already looked at, once `count` of them have come.
    Texts nextMessages(std::size_t count) {
        EXPECT_TRUE(peer->waitUntil([&] { return peer->messages().size() >= seen + count; }));
        const Texts all = peer->messages();
        Texts next(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
        seen = all.size();
        return next;
    }

    void clickMenuItem(const char* menu, const char* item) {
        auto* opcje = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(menu));
        ASSERT_NE(opcje, nullptr);
        auto* action = opcje->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        opcje->popup(window->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return opcje->isVisible(); }, 20000));
        QTest::mouseClick(opcje, Qt::LeftButton, {}, opcje->actionGeometry(action).center());
    }
};

TEST_F(TradingWindow, ChoosingModeTwoSendsTheModeThenEveryRowAndAClickSendsItsRow) {
    lines({cmd::name("KGHM"), cmd::name("ALR")});
    ASSERT_EQ(instrumentList().model()->rowCount(), 2);
    EXPECT_EQ(rowOf("ALR"), 0);  // kept sorted

    clickBox("KGHM");  // mode 0: only the choice
    EXPECT_TRUE(ticked("KGHM"));
    chooseMode(2);
    EXPECT_EQ(modeGroup().itemIndex(), 2);
    EXPECT_EQ(nextMessages(3), (Texts{"<CM_TR_A TRADING=2/>", msg::tradingSwitch(-1, "ALR"), msg::tradingSwitch(2, "KGHM")}));

    clickBox("KGHM");
    EXPECT_FALSE(ticked("KGHM"));
    EXPECT_EQ(nextMessages(1), (Texts{msg::tradingSwitch(-1, "KGHM")}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(TradingWindow, InModeThreeAClickChangesNothingWhileTheFormulasLineTicksTheRow) {
    lines({cmd::name("KGHM")});
    chooseMode(3);
    EXPECT_EQ(nextMessages(1), (Texts{"<CM_TR_A TRADING=3/>"}));
    // from mode 3 the user can only go back to mode 0
    EXPECT_FALSE(modeGroup().item(1)->isEnabled());
    EXPECT_FALSE(modeGroup().item(2)->isEnabled());
    EXPECT_TRUE(modeGroup().item(0)->isEnabled());
    EXPECT_TRUE(instrumentList().isEnabled());

    clickBox("KGHM");
    EXPECT_FALSE(ticked("KGHM"));
    EXPECT_FALSE(instrumentList().selectionModel()->hasSelection());

    lines({cmd::trading("KGHM", 1)});
    EXPECT_TRUE(ticked("KGHM"));
    clickBox("KGHM");
    EXPECT_TRUE(ticked("KGHM"));

    // a click on the item already chosen is no switch
    chooseMode(3);
    chooseMode(0);
    EXPECT_EQ(nextMessages(1), (Texts{"<CM_TR_A TRADING=0/>"}));
    // the formula's choice is the row's choice now, and mode 0 shows it
    EXPECT_TRUE(ticked("KGHM"));
    EXPECT_EQ(peer->messages().size(), seen);
}

TEST_F(TradingWindow, ModeOneDisablesTheListAndTheItemsOfModeZero) {
    lines({cmd::name("KGHM"), cmd::tck("PKO", 10, 0)});
    chooseMode(1);
    EXPECT_EQ(nextMessages(1), (Texts{"<CM_TR_A TRADING=1/>"}));
    EXPECT_TRUE(ticked("KGHM"));
    EXPECT_FALSE(ticked("PKO"));  // never announced
    EXPECT_FALSE(instrumentList().isEnabled());
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("trybtestowy"))->isEnabled());
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("Zaznacz"))->isEnabled());
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnTraceMode"))->isEnabled());
    // the user's "test" account is offered to the manual order window
    EXPECT_EQ(core->state().manualOrder.accounts(), Texts{"test"});
}

TEST_F(TradingWindow, TheTraceItemTicksItselfAndSendsTheFlags) {
    clickMenuItem("Opcje1", "mnTraceMode");
    EXPECT_EQ(nextMessages(1), (Texts{"<CM_TR_A TEST=4/>"}));
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnTraceMode"))->isChecked());
    clickMenuItem("Opcje1", "trybtestowy");
    EXPECT_EQ(nextMessages(1), (Texts{"<CM_TR_A TEST=5/>"}));
}

TEST_F(TradingWindow, RowsArePaintedGreyForUnknownAndRedForWeakenedInstruments) {
    lines({cmd::name("ALR"), cmd::name("KGHM"), cmd::tck("PKO", 10, 0), cmd::security("KGHM", 27)});
    QTableView& view = instrumentList();
    view.viewport()->repaint();
    const QImage picture = view.viewport()->grab().toImage();
    // the colours of the text drawn in a row's caption cell
    const auto coloursIn = [&](const QString& caption) {
        std::set<QRgb> found;
        const QRect cell = view.visualRect(view.model()->index(rowOf(caption), 0));
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) found.insert(picture.pixel(x, y) & 0xFFFFFF);
        return found;
    };
    EXPECT_TRUE(coloursIn("KGHM").count(0xFF0000));
    EXPECT_FALSE(coloursIn("ALR").count(0xFF0000));
    EXPECT_TRUE(coloursIn("PKO").count(0x808080));
    EXPECT_FALSE(coloursIn("ALR").count(0x808080));
    EXPECT_TRUE(coloursIn("ALR").count(0x000000));
}

}  // namespace
