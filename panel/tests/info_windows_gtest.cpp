// The information window, the alert window, the about box and the clear-protections dialog, as
// the user works them: real widgets clicked with QTest, the library's side a peer over loopback.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/file_dialogs.h"
#include "panel/core/panel_commands.h"
#include "panel/tests/library_peer.h"
#include "panel/tests/panel_modules.h"
#include "panel/tests/widget_waits.h"
#include "panel/ui/alert_window.h"
#include "panel/ui/information_window.h"
#include "panel/ui/about_box.h"
#include "panel/ui/clear_protections_dialog.h"
#include "panel/ui/main_window.h"
#include "platform/file_io.h"
#include "protocol/command_texts.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using panel::MainWindow;
using panel::test::child;
using panel::test::LibraryPeer;
using panel::test::pump;
using panel::test::waitFor;
namespace cmd = protocol::cmd;
using Texts = std::vector<std::string>;

namespace {

// A failed read is recorded as a non-fatal failure naming the path, and the test goes on with
// whatever content holds, so the comparison that uses it fails too.
std::string fileText(const std::filesystem::path& path) {
    std::string content;
    EXPECT_TRUE(platform::readWholeFile(path, content)) << path;
    return content;
}

// The main window with the four windows, as the program builds them, and the library connected.
class InfoWindows : public ::testing::Test, public panel::test::PanelModules {
protected:
    // The core is built first because every window refers to it or its state. The dialog and the
    // about box get the main window as their parent and are held through QPointer, which turns
    // null once its object is destroyed. The peer connects only after the window shows.
    void SetUp() override {
        core = std::make_unique<panel::PanelCore>(coreModules());
        window = std::make_unique<MainWindow>(*core, boxes);
        info = std::make_unique<panel::InformationWindow>(core->state().information, dialogs, boxes);
        // The dialog sends through the core, so each message it makes reaches the peer like any
        // other message of the panel.
        security = new panel::ClearProtectionsDialog(
            core->state().instruments, [this](std::string_view message) { core->send(message); }, window.get());
        window->setClearProtectionsDialog(security);
        about = new panel::AboutBox(window.get());
        window->setAboutBox(about);
        alert = std::make_unique<panel::AlertWindow>(core->state().alert);
        window->show();
        // Each wait of the peer calls pump, so the panel, whose sockets and timers run on this
        // thread, keeps handling its events while the peer waits for it.
        peer = std::make_unique<LibraryPeer>(pump);
        ASSERT_TRUE(peer->connect());
        // the greeting and the library's OK for CM_ACTIONS and CM_SETUP
        ASSERT_TRUE(peer->waitForReplies(3));
        // The messages sent while starting are counted so that messagesSinceStart leaves them out
        // and a test compares only what its own steps caused.
        settledMessages = peer->messages().size();
    }
    // The peer goes first: its close shuts the socket down and joins its reader thread, so nothing
    // is read while the windows are destroyed. The core, a member declared before the windows, is
    // destroyed after them with the fixture.
    void TearDown() override {
        peer.reset();
        alert.reset();
        info.reset();
        window.reset();
    }

    // Returns once the panel has answered every line sent this way, so the panel has taken these
    // lines in before the test goes on.
    void lines(const std::vector<std::string>& texts) { ASSERT_TRUE(peer->sendAnswered(texts)); }
    // A click on an item of a window's menu bar, or of one of the bar's menus.
    void click(QMainWindow& owner, QAction* item) {
        QMenuBar* bar = owner.menuBar();
        // An item on the bar itself is clicked where the bar draws it; otherwise the first menu
        // holding it is opened at the window's top-left corner and clicked once it shows. Only
        // items one level deep are found; any other ends in the failure below.
        for (QAction* top : bar->actions()) {
            if (top == item) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
                return;
            }
            QMenu* menu = top->menu();
            if (menu == nullptr || !menu->actions().contains(item)) continue;
            menu->popup(owner.mapToGlobal(QPoint(0, 0)));
            ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return;
        }
        FAIL() << "not in the menu: " << item->objectName().toStdString();
    }
    // Opens the clear-protections dialog from the main menu; `user` works it while it runs its
    // own loop, and must close it.
    void clearProtections(const std::function<void(QTableWidget& list)>& user) {
        bool done = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!security->isVisible()) return;
            // Stopped before user runs, so user runs once even if its clicks let the timer fire
            // again.
            watch.stop();
            EXPECT_TRUE(security->isModal());
            user(*child<QTableWidget>(*security, "lvAktywne"));
            done = true;
        });
        watch.start();
        click(*window, child<QAction>(*window, "Wyczyzabezpieczenia1"));
        ASSERT_TRUE(waitFor([&] { return done && !security->isVisible(); }));
    }
    std::vector<std::string> memoLines() const { return info->memoLines(); }
    Texts messagesSinceStart() const {
        const Texts all = peer->messages();
        return Texts(all.begin() + static_cast<std::ptrdiff_t>(settledMessages), all.end());
    }

    common::RecordingFileDialogs dialogs;
    std::unique_ptr<panel::PanelCore> core;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<panel::InformationWindow> info;
    QPointer<panel::ClearProtectionsDialog> security;
    QPointer<panel::AboutBox> about;
    std::unique_ptr<panel::AlertWindow> alert;
    std::unique_ptr<LibraryPeer> peer;
    std::size_t settledMessages = 0;
};

TEST_F(InfoWindows, OrderReportsShowTheWindowWhichClearsAndSavesItsMemo) {
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Informacje"));
    // The time goes in as a number and comes out padded to six digits, 93000 as 093000. The memo
    // lists the newest report first, so the line sent second is on top.
    lines({cmd::ord(20261214, 93000, "BUY  KGHM Ilość=10 ID=1"), cmd::ord(20261214, 93005, "CANCEL ID=1")});
    ASSERT_TRUE(waitFor([&] { return info->isVisible(); }));
    const Texts reports{"[20261214 093005] CANCEL ID=1", "[20261214 093000] BUY  KGHM Ilość=10 ID=1"};
    EXPECT_EQ(memoLines(), reports);

    // "Wyczyść" empties the memo; "O zleceniach.." brings the reports back
    click(*info, child<QAction>(*info, "Wyczy1"));
    EXPECT_EQ(memoLines(), Texts{});
    click(*window, child<QAction>(*window, "Ozleceniach1"));
    ASSERT_TRUE(waitFor([&] { return memoLines() == reports; }));

    // saved as the memo shows it, the user's edit included: each line with CR LF, in UTF-8
    const test::TempDir saveDir("info-save");
    const std::filesystem::path& folder = saveDir.path();
    auto* memo = child<QPlainTextEdit>(*info, "memo");
    // The memo is editable, so the saved text is the widget's, with the typed line after a Return;
    // the expected file ends each of its three lines, the last too, with CR LF.
    EXPECT_FALSE(memo->isReadOnly());
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("dopisek"));
    // The recording dialogs answer the next save dialog with this path instead of showing one, and
    // remember what was asked for, checked below.
    dialogs.answerNext(QString::fromStdString((folder / "raport.txt").string()));
    click(*info, child<QAction>(*info, "Zapisz1"));
    EXPECT_EQ(fileText(folder / "raport.txt"),
              "[20261214 093005] CANCEL ID=1\r\n[20261214 093000] BUY  KGHM Ilość=10 ID=1\r\ndopisek\r\n");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, common::FileDialogKind::Save);
    EXPECT_EQ(dialogs.shown()[0].filters, QStringList{QStringLiteral("Plik tekstowy (TXT) (*.txt)")});
    EXPECT_EQ(dialogs.shown()[0].defaultSuffix, QStringLiteral("txt"));

    // an empty memo writes an empty file over the earlier one; a cancel writes nothing
    click(*info, child<QAction>(*info, "Wyczy1"));
    dialogs.answerNext(QString::fromStdString((folder / "raport.txt").string()));
    click(*info, child<QAction>(*info, "Zapisz1"));
    // The cleared memo was saved to the same path, leaving the file empty.
    EXPECT_EQ(fileText(folder / "raport.txt"), "");
    // No path stands for a cancel: afterwards the folder must hold only raport.txt, with no
    // temporary file left, and no message box may have shown.
    dialogs.answerNext(std::nullopt);
    click(*info, child<QAction>(*info, "Zapisz1"));
    EXPECT_FALSE(std::filesystem::exists(folder / "raport.txt.tmp"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    EXPECT_TRUE(boxes.shown().empty());

    // a file that cannot be written is reported, not passed over in silence
    dialogs.answerNext(QString::fromStdString((folder / "no-such-folder" / "raport.txt").string()));
    click(*info, child<QAction>(*info, "Zapisz1"));
    // The missing folder makes the write fail, which shows exactly one warning box whose text
    // names the file.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, common::BoxIcon::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("raport.txt"))) << boxes.shown()[0].text.toStdString();

    // the user closes it; the next report with AutoInfo on shows it again
    info->close();
    // Closing the widget is mirrored in the core's state.
    EXPECT_FALSE(core->state().information.visible());
    lines({cmd::ord(20261214, 93010, "SELL KGHM Ilość=5 ID=2")});
    ASSERT_TRUE(waitFor([&] { return info->isVisible(); }));
    EXPECT_EQ(memoLines().front(), "[20261214 093010] SELL KGHM Ilość=5 ID=2");
}

TEST_F(InfoWindows, TheAlertWindowShowsALostLinkAndHidesByOkTheCloseBoxOrAGoodState) {
    settings.showAlertWindow = true;
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("UWAGA!"));
    auto* text = child<QLabel>(*alert, "info");
    lines({cmd::kiv(2)});
    ASSERT_TRUE(waitFor([&] { return alert->isVisible(); }));
    // Both the panel's constant and the literal text are checked, so a change to either shows.
    EXPECT_EQ(text->text(), QString::fromUtf8(panel::kKivNoLinkText));
    EXPECT_EQ(text->text(), QStringLiteral("Brak połączenia z KIV!"));
    EXPECT_TRUE(child<QPushButton>(*alert, "OKButton")->isDefault());

    QTest::mouseClick(child<QPushButton>(*alert, "OKButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !alert->isVisible(); }));
    EXPECT_FALSE(core->state().alert.visible());

    // Another state gives another text in the same label; the close box then hides it just as OK
    // does.
    lines({cmd::kiv(0x104)});
    ASSERT_TRUE(waitFor([&] { return alert->isVisible(); }));
    EXPECT_EQ(text->text(), QStringLiteral("KIV OFF-LINE!"));
    alert->close();  // the close box
    ASSERT_TRUE(waitFor([&] { return !alert->isVisible(); }));
    EXPECT_FALSE(core->state().alert.visible());

    lines({cmd::kiv(2)});
    ASSERT_TRUE(waitFor([&] { return alert->isVisible(); }));
    // A further state hides the shown window with no click at all.
    lines({cmd::kiv(548)});
    ASSERT_TRUE(waitFor([&] { return !alert->isVisible(); }));
}

TEST_F(InfoWindows, TheAboutBoxOpensFromTheMenuWithTheProgramsNameAndVersion) {
    auto* item = child<QAction>(*window, "Oprogramie1");
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(about->isVisible());
    click(*window, item);
    ASSERT_TRUE(waitFor([&] { return about->isVisible(); }));
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Informacje o programie"));
    QStringList texts;
    // Labels with a picture are checked for its 63 by 65 size; the text of every other label is
    // collected in the order findChildren returns them.
    for (const QLabel* label : about->findChildren<QLabel*>()) {
        if (label->pixmap().isNull()) {
            texts << label->text();
        } else {
            EXPECT_EQ(label->pixmap().size(), QSize(63, 65));
        }
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Plugin integrujący z Amibrokerem"), QStringLiteral("Wersja 4.0.0")}));
}

TEST_F(InfoWindows, ClearingProtectionsSendsOneMessagePerTickedInstrumentInTheListsOrder) {
    // The names arrive as C, A, B, and the list shows them sorted.
    lines({cmd::name("C"), cmd::name("A"), cmd::name("B")});
    const auto listed = [](QTableWidget& list) {
        Texts rows;
        for (int r = 0; r < list.rowCount(); ++r) {
            rows.push_back(list.item(r, 0)->text().toStdString() +
                           (list.item(r, 0)->checkState() == Qt::Checked ? " x" : ""));
        }
        return rows;
    };
    // Ticks the row's check box with a real click 10 pixels in from the cell's left edge and
    // checks that it took.
    const auto tick = [](QTableWidget& list, int row) {
        QTableWidgetItem* item = list.item(row, 0);
        const QRect cell = list.visualItemRect(item);
        // the check box sits at the cell's left
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
        EXPECT_EQ(item->checkState(), Qt::Checked) << item->text().toStdString();
    };
    clearProtections([&](QTableWidget& list) {
        EXPECT_EQ(listed(list), (Texts{"A", "B", "C"}));
        tick(list, 0);
        // Rows 0 and 2 are A and C, so exactly their two messages go out, in the list's order.
        tick(list, 2);
        QTest::mouseClick(child<QPushButton>(*security, "Button1"), Qt::LeftButton);
    });
    EXPECT_EQ(security->result(), QDialog::Accepted);
    // Waits for at least two and then compares the whole list, so a third message would show.
    ASSERT_TRUE(waitFor([&] { return messagesSinceStart().size() >= 2; }));
    EXPECT_EQ(messagesSinceStart(), (Texts{"<CM_RES_SEC PAPIER=\"A\"/>", "<CM_RES_SEC PAPIER=\"C\"/>"}));

    // the next opening lists the instruments anew, none ticked; "Anuluj" sends nothing
    lines({cmd::name("AB")});
    clearProtections([&](QTableWidget& list) {
        EXPECT_EQ(listed(list), (Texts{"A", "AB", "B", "C"}));
        // AB took its sorted place as row 1, the row ticked before the cancel.
        tick(list, 1);
        QTest::mouseClick(child<QPushButton>(*security, "Button2"), Qt::LeftButton);
    });
    EXPECT_EQ(security->result(), QDialog::Rejected);
    // confirming with nothing ticked sends nothing either, and closes
    clearProtections([&](QTableWidget&) { QTest::mouseClick(child<QPushButton>(*security, "Button1"), Qt::LeftButton); });
    EXPECT_EQ(security->result(), QDialog::Accepted);
    // what the panel sends goes out in order: a reconnect request behind them arrives after them
    core->reconnect();
    ASSERT_TRUE(waitFor([&] { return messagesSinceStart().size() >= 3; }));
    EXPECT_EQ(messagesSinceStart().size(), 3u);
}

}  // namespace
