// The main window as the user sees it: the link state in its caption and icon, the complete main
// menu, the silence item, the log memo switch and the accounts window, with real widgets and the
// library's side a peer over loopback.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "panel/core/link_display.h"
#include "panel/tests/library_peer.h"
#include "panel/tests/panel_modules.h"
#include "panel/tests/widget_waits.h"
#include "panel/ui/link_icons.h"
#include "panel/ui/accounts_window.h"
#include "panel/ui/main_window.h"
#include "protocol/command_texts.h"

using namespace zelvo;
using panel::MainWindow;
using panel::test::LibraryPeer;
using panel::test::child;
using panel::test::pump;
using panel::test::waitFor;
namespace cmd = protocol::cmd;
namespace linkPicture = panel::linkPicture;

namespace {

// The icon is rendered at the pixmap's size, and both images are converted to ARGB32 so that a
// difference in pixel format alone does not make equal pictures compare unequal.
bool samePicture(const QIcon& icon, const QPixmap& picture) {
    return icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
           picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The main window with its accounts window, as the program builds them.
class StatusDisplay : public ::testing::Test, public panel::test::PanelModules {
protected:
    // The core is built first because the main window and the accounts window both hold parts of
    // it. The window is shown so that its caption, geometry and visibility can be checked.
    void SetUp() override {
        core = std::make_unique<panel::PanelCore>(coreModules());
        window = std::make_unique<MainWindow>(*core, boxes);
        accounts = std::make_unique<panel::AccountsWindow>(core->state().accounts);
        window->show();
    }
    // The peer is dropped first so its connection ends while the windows still exist. The windows
    // go before the core, which is declared first and so is destroyed last with the fixture.
    void TearDown() override {
        peer.reset();
        accounts.reset();
        window.reset();
    }

    void connectPeer() {
        // The peer plays the library's side over loopback and runs pump while it waits.
        peer = std::make_unique<LibraryPeer>(pump);
        ASSERT_TRUE(peer->connect());
        // the greeting and the replies to the OK of CM_ACTIONS and CM_SETUP
        ASSERT_TRUE(peer->waitForReplies(3));
    }
    // Sends the lines and waits until the panel answered them.
    void lines(const std::vector<std::string>& texts) { ASSERT_TRUE(peer->sendAnswered(texts)); }
    // A click on an item of the menu bar itself, or on an item of one of its menus.
    void click(QAction* item) {
        // Top-level items with no menu, such as the silence item, are clicked on the bar itself.
        // Other items are reached by opening the menu that holds them and clicking at the centre
        // of the item.
        QMenuBar* bar = window->menuBar();
        for (QAction* top : bar->actions()) {
            if (top == item) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
                return;
            }
            QMenu* menu = top->menu();
            // Skips bar entries that have no menu, and menus that do not hold this item.
            if (menu == nullptr || !menu->actions().contains(item)) continue;
            // The menu opens at the window's top-left corner. The click waits until the menu is
            // visible, because actionGeometry is only usable on a laid-out, shown menu.
            menu->popup(window->mapToGlobal(QPoint(0, 0)));
            ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return;
        }
        // Reached only when no bar entry and no menu holds the item, so a renamed or moved item
        // fails here with its object name.
        FAIL() << "not in the main menu: " << item->objectName().toStdString();
    }

    std::unique_ptr<panel::PanelCore> core;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<panel::AccountsWindow> accounts;
    std::unique_ptr<LibraryPeer> peer;
};

// The caption starts as the program's name, before the first tick works out a state. The five
// 16×16 pictures are indexed by the linkPicture constants, and both the window icon and the
// application icon follow the picture shown.
TEST_F(StatusDisplay, TheCaptionAndIconFollowTheLinkStateAndBlinkWhileItIsWrong) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Plugin KIV-AMI"));
    const std::vector<QPixmap> linkIcons_ = panel::makeLinkIcons();
    ASSERT_EQ(linkIcons_.size(), 5u);
    for (const QPixmap& picture : linkIcons_) EXPECT_EQ(picture.size(), QSize(16, 16));

    // disconnected at start: the error picture, one tick in three the blink picture
    ASSERT_TRUE(waitFor([&] { return window->windowTitle() == QStringLiteral("KIV: BŁĄD!"); }));
    // The blink picture is awaited first and the error picture after it, which shows that the two
    // alternate while the link is wrong.
    ASSERT_TRUE(waitFor([&] { return window->linkPictureShown() == linkPicture::blink; }));
    EXPECT_TRUE(samePicture(window->windowIcon(), linkIcons_[linkPicture::blink]));
    EXPECT_TRUE(samePicture(QApplication::windowIcon(), linkIcons_[linkPicture::blink]));
    ASSERT_TRUE(waitFor([&] { return window->linkPictureShown() == linkPicture::error; }));
    EXPECT_TRUE(samePicture(window->windowIcon(), linkIcons_[linkPicture::error]));

    connectPeer();
    QSignalSpy closed(window.get(), &MainWindow::closed);
    // 548 is 0x224, the state that the link display maps to "KIV: ONLINE" with the steady online
    // picture.
    lines({cmd::kiv(548)});  // logged in, good link, on-line
    ASSERT_TRUE(waitFor([&] { return window->windowTitle() == QStringLiteral("KIV: ONLINE"); }));
    ASSERT_TRUE(waitFor([&] { return window->linkPictureShown() == linkPicture::online; }));
    EXPECT_TRUE(samePicture(window->windowIcon(), linkIcons_[linkPicture::online]));
    EXPECT_TRUE(samePicture(QApplication::windowIcon(), linkIcons_[linkPicture::online]));

    // 0x201 is a connecting state, which blinks, so the blink picture and then the connecting
    // picture must both appear.
    lines({cmd::kiv(0x201)});
    ASSERT_TRUE(waitFor([&] { return window->windowTitle() == QStringLiteral("KIV: łączy"); }));
    ASSERT_TRUE(waitFor([&] { return window->linkPictureShown() == linkPicture::blink; }));
    ASSERT_TRUE(waitFor([&] { return window->linkPictureShown() == linkPicture::connecting; }));

    // and the tick still ends the panel with the library's connection
    peer->close();
    // The spy was made before the peer's lines were sent, so its single count comes from this
    // close.
    ASSERT_TRUE(waitFor([&] { return closed.count() == 1; }));
}

// The strings are read from the real widgets in order, so they cover object names, captions with
// their & marks, separators and enabled state together.
TEST_F(StatusDisplay, TheMainMenuHoldsEveryItemInOrderWithOnlyTheSilenceItemDisabledAtStart) {
    // every item as "menu / name / caption / enabled", read from the widgets in order
    std::vector<std::string> bar;
    // Separators show as "-" in place of a caption. A disabled item gets " / off". An item on the
    // bar itself has an empty menu name, which is why the silence line starts with " / ".
    const auto describe = [](const QString& menu, const QAction* a) {
        return menu.toStdString() + " / " + a->objectName().toStdString() + " / " +
               (a->isSeparator() ? std::string("-") : a->text().toStdString()) + (a->isEnabled() ? "" : " / off");
    };
    for (QAction* top : window->menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            for (QAction* a : menu->actions()) bar.push_back(describe(top->text(), a));
        } else {
            bar.push_back(describe({}, top));
        }
    }
    EXPECT_EQ(bar, (std::vector<std::string>{
                       "&Zlecenia / Nowe1 / &Nowe",
                       "&Zlecenia / Anulujwszystkie1 / &Anuluj wszystkie",
                       "&Informacje / Ozleceniach1 / O &zleceniach..",
                       "&Informacje / Okontach1 / O &kontach..",
                       "&Informacje / Olimitach1 / O &limitach..",
                       "&Informacje / N1 / -",
                       "&Informacje / Oprogramie1 / O programie..",
                       "&Opcje / mnLinkKIV / Połącz ponownie z KIV",
                       "&Opcje /  / -",
                       "&Opcje / Ustawienia2 / &Ustawienia...",
                       "&Opcje / trybtestowy / &Tryb testowy",
                       "&Opcje / mnTraceMode / Tryb T&race",
                       "&Opcje / mnPakazLogi / &Pokaż okienko logów",
                       "&Opcje / Wyczyzabezpieczenia1 / &Wyczyść zabezpieczenia...",
                       " / Wycisz1 / &Wycisz / off",
                   }));
    // These three items must carry a tick, unlike the others.
    for (const char* ticks : {"trybtestowy", "mnTraceMode", "mnPakazLogi"})
        EXPECT_TRUE(child<QAction>(*window, ticks)->isCheckable()) << ticks;

    // the limits report goes to the information window
    connectPeer();
    // A count of 2100 operations against the 2000 in the limits report leaves -100 remaining.
    lines({cmd::actions(2100)});
    click(child<QAction>(*window, "Olimitach1"));
    ASSERT_TRUE(waitFor([&] { return core->state().information.visible(); }));
    EXPECT_EQ(core->state().information.lines(),
              (std::vector<std::string>{"Operacje na zleceniach", "", "Wykonano: 2100", "", "Pozostało: -100"}));
}

TEST_F(StatusDisplay, ASoundEnablesTheSilenceItemWhoseClickStopsItAndDisablesItself) {
    // The sound is set after the core was built in SetUp, so the test relies on the row being
    // looked up when the alert arrives. The settings and sounds members come from the PanelModules
    // base.
    settings.sound(panel::SoundEvent::OrderExec) = {"/sounds/wykonane.wav", true};
    auto* silenceItem = child<QAction>(*window, "Wycisz1");
    EXPECT_FALSE(silenceItem->isEnabled());
    connectPeer();
    // The snd line for this row plays its file with its flag and enables the silence item.
    lines({cmd::snd(2)});
    ASSERT_TRUE(waitFor([&] { return silenceItem->isEnabled(); }));
    EXPECT_EQ(sounds.played(), (std::vector<panel::RecordingSoundPlayer::Played>{{"/sounds/wykonane.wav", true}}));
    EXPECT_EQ(sounds.stops(), 0u);

    // The click goes through the real bar, so this counts as the user's click and stops the sound
    // once.
    click(silenceItem);
    ASSERT_TRUE(waitFor([&] { return !silenceItem->isEnabled(); }));
    EXPECT_EQ(sounds.stops(), 1u);
    // a disabled item does nothing (the click is handled before it returns)
    click(silenceItem);
    EXPECT_EQ(sounds.stops(), 1u);
}

// Without the log memo the window's width is fixed at the left panel plus one pixel. With the memo
// shown it opens 256 pixels wider than the panel plus the frame, and it can then be resized
// freely. For example, with a 235-pixel panel and an 8-pixel frame, narrow is 236 and wide is 499.
TEST_F(StatusDisplay, TheLogMemoShowsOnlyWhileTickedAndTheNarrowWindowCannotBeWidened) {
    auto* leftPanel = child<QWidget>(*window, "Panel2");
    auto* logMemo = child<QPlainTextEdit>(*window, "Memo1");
    auto* showLogItem = child<QAction>(*window, "mnPakazLogi");
    // The frame's extra width is the outer frame geometry minus the client width. It is measured
    // here so that the wide width does not depend on the window manager's borders.
    const int frame = window->frameGeometry().width() - window->width();
    const int narrow = leftPanel->width() + 1;
    const int wide = leftPanel->width() + frame + 256;
    // the designed width, or wider where the font needs it to show the instrument list's columns
    auto* instrumentList = child<QTableView>(*window, "lvAktywne");
    EXPECT_EQ(leftPanel->width(),
              std::max(235, instrumentList->horizontalHeader()->length() + 2 * instrumentList->frameWidth()));
    EXPECT_FALSE(showLogItem->isChecked());
    EXPECT_FALSE(logMemo->isVisible());
    EXPECT_EQ(window->width(), narrow);
    EXPECT_EQ(window->height(), 429);
    // Only the height may follow the resize while the memo is hidden; the width stays narrow.
    window->resize(600, 500);
    ASSERT_TRUE(waitFor([&] { return window->height() == 500; }));
    EXPECT_EQ(window->width(), narrow);

    click(showLogItem);
    ASSERT_TRUE(waitFor([&] { return logMemo->isVisible() && window->width() == wide; }));
    EXPECT_TRUE(showLogItem->isChecked());
    EXPECT_EQ(window->height(), 500);
    // The memo starts on the first pixel to the right of the left panel.
    EXPECT_EQ(logMemo->geometry().left(), leftPanel->geometry().right() + 1);
    window->resize(700, 450);
    ASSERT_TRUE(waitFor([&] { return window->width() == 700 && window->height() == 450; }));

    click(showLogItem);
    ASSERT_TRUE(waitFor([&] { return !logMemo->isVisible() && window->width() == narrow; }));
    EXPECT_FALSE(showLogItem->isChecked());
    // Once the memo is hidden again the width goes back to narrow, and only the height follows a
    // later resize.
    window->resize(900, 400);
    ASSERT_TRUE(waitFor([&] { return window->height() == 400; }));
    EXPECT_EQ(window->width(), narrow);
}

// The accounts window is built hidden and empty, with four fixed headers, the first three column
// widths and headers that do not respond to clicks.
TEST_F(StatusDisplay, AccountsFromTheLibraryAreRowsOfTheAccountsWindowWhichTheMenuShows) {
    auto* accountList = child<QTableView>(*accounts, "lvKonta");
    EXPECT_FALSE(accounts->isVisible());
    EXPECT_EQ(accounts->windowTitle(), QStringLiteral("Rachunki"));
    QAbstractItemModel* rows = accountList->model();
    ASSERT_EQ(rows->columnCount(), 4);
    EXPECT_EQ(rows->rowCount(), 0);
    std::vector<QString> headers;
    for (int c = 0; c < 4; ++c) headers.push_back(rows->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(headers, (std::vector<QString>{"Nr rachunku", "Typ", "Gotówka", "Należności/Wolny depozyt"}));
    EXPECT_EQ(accountList->columnWidth(0), 90);
    EXPECT_EQ(accountList->columnWidth(1), 80);
    EXPECT_EQ(accountList->columnWidth(2), 90);
    EXPECT_FALSE(accountList->horizontalHeader()->sectionsClickable());

    connectPeer();
    // Two of the three lines carry account 12345, so that account becomes a single row holding the
    // later values: 900.00, 150.25 and the "IKE" type for 8. Account 00-22 comes first in the rows
    // even though it arrived second.
    lines({cmd::acc("12345", 1000, 250.5, 2), cmd::acc("00-22", 0, 0, 6), cmd::acc("12345", 900, 150.25, 8)});
    ASSERT_TRUE(waitFor([&] { return rows->rowCount() == 2; }));
    std::vector<std::vector<QString>> shown;
    for (int r = 0; r < rows->rowCount(); ++r) {
        shown.emplace_back();
        for (int c = 0; c < 4; ++c) shown.back().push_back(rows->index(r, c).data().toString());
    }
    EXPECT_EQ(shown, (std::vector<std::vector<QString>>{{"00-22", "", "0.00", "0.00"},
                                                        {"12345", "IKE", "900.00", "150.25"}}));
    // The account number is left-aligned and the amounts are right-aligned.
    EXPECT_EQ(rows->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(rows->index(1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    click(child<QAction>(*window, "Okontach1"));
    ASSERT_TRUE(waitFor([&] { return accounts->isVisible(); }));
    // closed by the user, shown again by the menu
    accounts->close();
    // Closing the window also clears the model's visible flag, so the menu item must show it again
    // rather than find it already shown.
    EXPECT_FALSE(core->state().accounts.visible());
    click(child<QAction>(*window, "Okontach1"));
    ASSERT_TRUE(waitFor([&] { return accounts->isVisible(); }));
}

}  // namespace
