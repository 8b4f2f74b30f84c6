// The settings dialog in the real program start: what it loads from the settings file, what the
// library then receives, what closing the dialog writes, the browse buttons, and settings that take
// effect while the dialog is still open.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/labeled_edit.h"
#include "common/message_boxes.h"
#include "common/radio_group.h"
#include "panel/core/panel_settings.h"
#include "panel/core/settings_file.h"
#include "panel/tests/library_peer.h"
#include "panel/tests/widget_waits.h"
#include "panel/ui/main_window.h"
#include "panel/ui/panel_program.h"
#include "panel/ui/settings_dialog.h"
#include "platform/clock.h"
#include "platform/ini_file.h"

using namespace zelvo;
using panel::MainWindow;
using panel::test::LibraryPeer;
using panel::test::pump;
using panel::test::waitFor;

namespace {

using Texts = std::vector<std::string>;

// Each test builds the whole PanelProgram with recorded boxes and file dialogs and a set clock,
// and starts from no settings file, so only the keys a test stores differ from the defaults.
class SettingsDialog : public ::testing::Test {
protected:
    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    std::unique_ptr<panel::PanelProgram> program;

    // Without this, a file written by an earlier test would leak its values into the next one.
    void SetUp() override { std::filesystem::remove(file().path()); }

    // A fresh object on each call, so each read sees what the program has written up to that
    // moment.
    static platform::IniFile file() { return platform::IniFile(panel::kSettingsFile); }
    // A failed write ends only this helper, because ASSERT returns from a void function; the test
    // continues and fails on its later checks.
    static void store(const char* key, const char* value) { ASSERT_TRUE(file().writeString("DATA", key, value)); }

    MainWindow& start() {
        program = std::make_unique<panel::PanelProgram>(boxes, dialogs, clock);
        EXPECT_TRUE(program->start());
        return *program->mainWindow();
    }
    // The dialog exists from the program's start even while hidden;
    // WithoutASettingsFileTheDefaultsAreLoadedAndSent reads its controls without opening it.
    panel::SettingsDialog& dialog() { return *program->settingsDialog(); }
    template <class W>
    W* control(const char* name) {
        // Finds the child by object name and type; the result is null when the name or the type
        // does not match.
        return dialog().findChild<W*>(QString::fromLatin1(name));
    }
    // A click on the tab of the sound page.
    void showSoundPage() {
        auto* pages = control<QTabWidget>("PageControl1");
        // Clicks the tab's centre on the tab bar, as the user would, rather than setting the index
        // directly.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        ASSERT_EQ(pages->currentIndex(), 1);
    }

    std::unique_ptr<LibraryPeer> connectPeer() {
        auto peer = std::make_unique<LibraryPeer>(pump);
        EXPECT_TRUE(peer->connect());
        // Waits only for the greeting; the setup messages tests compare right after this have
        // already arrived with it.
        EXPECT_TRUE(peer->waitForReplies(1));
        return peer;
    }

    // The user opens "&Ustawienia..." in "&Opcje", does `user` while the dialog is up, then closes
    // it with the window's close button. Returns once the menu item's work is done.
    void withDialogOpen(const std::function<void(panel::SettingsDialog&)>& user) {
        MainWindow& window = *program->mainWindow();
        auto* opcje = window.menuBar()->findChild<QMenu*>(QStringLiteral("Opcje1"));
        ASSERT_NE(opcje, nullptr);
        auto* item = opcje->findChild<QAction*>(QStringLiteral("Ustawienia2"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("&Ustawienia..."));
        bool done = false;
        // The dialog's own modal loop blocks inside the menu click below, so the user's steps run
        // from this timer, which ticks inside that loop every 10 ms.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Ticks that come before the dialog is shown do nothing.
            if (!dialog().isVisible()) return;
            // Stopped first, so the user's steps run exactly once even if the nested loop ticks
            // again.
            watch.stop();
            EXPECT_TRUE(dialog().isModal());
            user(dialog());
            dialog().close();
            done = true;
        });
        watch.start();
        // Pops the menu at the window's top-left corner in screen coordinates, where the item's
        // geometry can then be clicked.
        opcje->popup(window.mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(waitFor([&] { return opcje->isVisible(); }));
        // the dialog runs its own loop inside this click, until the user closes it
        QTest::mouseClick(opcje, Qt::LeftButton, {}, opcje->actionGeometry(item).center());
        // Returns only after the close has finished and the menu item's work is done.
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_FALSE(dialog().isVisible());
    }
};

TEST_F(SettingsDialog, WithoutASettingsFileTheDefaultsAreLoadedAndSent) {
    start();
    auto peer = connectPeer();
    EXPECT_EQ(peer->messages(), (Texts{"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=1 TIMEOUT=0/>"}));

    EXPECT_TRUE(control<QCheckBox>("cbSavePos")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("cbShowInfo")->isChecked());
    EXPECT_EQ(control<QSpinBox>("csMaxOps")->value(), 8);
    EXPECT_EQ(control<common::RadioGroup>("rgLogs")->itemIndex(), 0);
    // The memo's default limit is 100 lines, and csMaxOrds defaults to 100 as well.
    EXPECT_EQ(control<QSpinBox>("csMaxLogs")->value(), 100);
    EXPECT_EQ(control<QSpinBox>("csMaxOrds")->value(), 100);
    EXPECT_FALSE(control<QCheckBox>("cbDelLog")->isChecked());  // designed checked: the default wins
    // Every sound row starts with an empty path and its loop box unchecked.
    for (const panel::SoundKeys& keys : panel::kSoundKeys) {
        EXPECT_TRUE(control<common::LabeledEdit>(keys.path)->text().isEmpty()) << keys.path;
        EXPECT_FALSE(control<QCheckBox>(keys.loop)->isChecked()) << keys.loop;
    }
    EXPECT_FALSE(control<QCheckBox>("cbWinKIV")->isChecked());
    // All of these values were loaded without the dialog ever being shown.
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(SettingsDialog, EveryControlHasItsNameAndTheSoundPageIsWhatThePersistenceVisits) {
    start();
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Ustawienia"));
    auto* pages = control<QTabWidget>("PageControl1");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Ogólne"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Alerty dźwiekowe"));
    QWidget* sheet2 = pages->widget(1);
    EXPECT_EQ(sheet2->objectName(), QStringLiteral("TabSheet2"));
    // laid out as the user sees it
    pages->setCurrentIndex(1);
    dialog().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));

    // each row: its label, its edit, its button and its loop box, side by side
    const std::map<std::string, std::pair<const char*, const char*>> rows = {
        {"leOrdNew", {"Nowe zlecenie:", "Button1"}},        {"leOrdExec", {"Zlecenie wykonane:", "Button2"}},
        {"leOrdMod", {"Zlecenie zmodyfikowane:", "Button10"}}, {"leOrdAn", {"Zlecenie anulowane:", "Button3"}},
        {"leOrdRej", {"Zlecenie odrzucone:", "Button4"}},   {"leOrdArch", {"Zlecenie archiwalne:", "Button5"}},
        {"leOrdNo", {"Nieznany stan zlecenia:", "Button6"}}, {"leOrdError", {"Błędne zlecenie", "Button9"}},
        {"leKIVError", {"Brak połączenia z KIV:", "Button7"}}, {"lePluginError", {"Brak połączenia z pluginem:", "Button8"}},
    };
    std::vector<std::string> tagged;
    // Collects the direct children of the sound page whose tag is 1, which is the set of controls
    // the persistence visits on that page.
    for (QObject* child : sheet2->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->property(common::kTagProperty).toInt() == 1) tagged.push_back(widget->objectName().toStdString());
    }
    std::vector<std::string> expected;
    for (const panel::SoundKeys& keys : panel::kSoundKeys) {
        auto* edit = sheet2->findChild<common::LabeledEdit*>(keys.path, Qt::FindDirectChildrenOnly);
        auto* loop = sheet2->findChild<QCheckBox*>(keys.loop, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(edit && loop) << keys.path;
        const auto& [label, buttonName] = rows.at(keys.path);
        EXPECT_EQ(edit->label()->text(), QString::fromUtf8(label));
        auto* button = sheet2->findChild<QPushButton*>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        EXPECT_EQ(button->text(), QStringLiteral("..."));
        EXPECT_EQ(button->property(common::kTagProperty).toInt(), 0);
        // Centres count as one row when they fall in the same 4-pixel band: y values of 101 and
        // 103 both give 25.
        EXPECT_EQ(button->geometry().center().y() / 4, edit->geometry().center().y() / 4) << buttonName;
        EXPECT_EQ(loop->geometry().center().y() / 4, edit->geometry().center().y() / 4) << keys.loop;
        expected.push_back(keys.path);
        expected.push_back(keys.loop);
    }
    // Besides each row's edit and loop box, cbWinKIV is the only tagged control; the buttons carry
    // tag 0 and are left out.
    expected.push_back("cbWinKIV");
    // Both lists are sorted because the order of the children is not part of what is checked.
    std::sort(tagged.begin(), tagged.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tagged, expected);
    auto* timeout = control<QSpinBox>("csTimeout");
    EXPECT_FALSE(timeout->isEnabled());
    EXPECT_TRUE(timeout->isHidden());
    // The full int range keeps a stored Timeout such as 1500 as it is:
    // StoredValuesAreSentAsTheControlsHoldThem sends TIMEOUT=1500.
    EXPECT_EQ(timeout->minimum(), std::numeric_limits<int>::min());
    EXPECT_EQ(timeout->maximum(), std::numeric_limits<int>::max());
    dialog().hide();
}

TEST_F(SettingsDialog, StoredValuesAreSentAsTheControlsHoldThem) {
    struct Case {
        const char* key;
        const char* stored;
        Texts sent;
    };
    // The values are clamped by the controls before they are sent: an Operations value of 0 is
    // sent as CNT=1 and 50 as CNT=20, Logs values of 1 and 7 are sent as LOG=2, and -1 as LOG=1.
    const Case cases[] = {
        {"Operations", "0", {"<CM_ACTIONS CNT=1/>", "<CM_SETUP LOG=1 TIMEOUT=0/>"}},
        {"Operations", "50", {"<CM_ACTIONS CNT=20/>", "<CM_SETUP LOG=1 TIMEOUT=0/>"}},
        {"Timeout", "1500", {"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=1 TIMEOUT=1500/>"}},
        {"Logs", "1", {"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=2 TIMEOUT=0/>"}},
        {"Logs", "7", {"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=2 TIMEOUT=0/>"}},
        // never LOG=0, which would switch the library's log off
        {"Logs", "-1", {"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=1 TIMEOUT=0/>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // Each case starts without a file and stores only its own key.
        std::filesystem::remove(file().path());
        store(c.key, c.stored);
        start();
        auto peer = connectPeer();
        EXPECT_EQ(peer->messages(), c.sent);
        // The peer is closed before the program is reset, so the next case's start connects a new
        // peer to a new program.
        peer->close();
        program.reset();
    }
}

TEST_F(SettingsDialog, ClosingWritesEveryKeyAndSendsTheSettingsAgain) {
    store("Timeout", "1500");
    // LEFT is not one of the dialog's controls; the general map below shows that closing the
    // dialog keeps it.
    store("LEFT", "40");
    start();
    const panel::PanelCore& core = *program->core();
    auto peer = connectPeer();
    withDialogOpen([&](panel::SettingsDialog&) {
        QTest::mouseClick(control<QCheckBox>("cbShowInfo"), Qt::LeftButton);
        auto* ops = control<QSpinBox>("csMaxOps");
        // Ctrl+A selects the spin box's text, so typing "12" replaces the 8 instead of adding to
        // it.
        QTest::keyClick(ops, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ops, "12");
        QRadioButton* detailed = control<common::RadioGroup>("rgLogs")->item(1);
        QTest::mouseClick(detailed, Qt::LeftButton, {}, QPoint(8, detailed->height() / 2));
        showSoundPage();
        QTest::mouseClick(control<QCheckBox>("cbSndMod"), Qt::LeftButton);
        // the rest of the panel sees the change at once
        EXPECT_FALSE(core.state().information.visible());
    });
    // Closing the dialog sends CM_ACTIONS and CM_SETUP again, after the two that were sent on
    // connect.
    ASSERT_TRUE(peer->waitUntil([&] { return peer->messages().size() == 4; }));
    EXPECT_EQ(peer->messages()[2], "<CM_ACTIONS CNT=12/>");
    // The "detailed" radio button is item 1 and gives LOG=2; the stored Timeout of 1500 survives.
    EXPECT_EQ(peer->messages()[3], "<CM_SETUP LOG=2 TIMEOUT=1500/>");

    const platform::IniFile f = file();
    const std::map<std::string, std::string> general = {
        {"SavePos", "1"}, {"AutoInfo", "0"}, {"Operations", "12"}, {"Logs", "1"},
        {"Timeout", "1500"}, {"MaxLogs", "100"}, {"MaxOrds", "100"}, {"DelLog", "0"}, {"LEFT", "40"},
    };
    // Every general key is written, including those left unchanged, such as MaxLogs=100 and
    // DelLog=0.
    for (const auto& [key, value] : general) EXPECT_EQ(f.readString("DATA", key, "missing"), value) << key;
    for (const panel::SoundKeys& keys : panel::kSoundKeys) {
        EXPECT_EQ(f.readString("DATA", keys.path, "missing"), "") << keys.path;
        // Only the loop box that was clicked, cbSndMod, is stored as "1"; every path is stored as
        // an empty string.
        EXPECT_EQ(f.readString("DATA", keys.loop, "missing"), keys.loop == std::string("cbSndMod") ? "1" : "0");
    }
    EXPECT_EQ(f.readString("DATA", "cbWinKIV", "missing"), "0");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SettingsDialog, TheBrowseButtonOfARowFillsThatRowsEdit) {
    start();
    // The answers are queued in the order the browse buttons are pressed: the first button gets
    // this path, and the second gets a cancel.
    dialogs.answerNext(QStringLiteral("/dźwięki/zmiana.wav"));
    dialogs.answerNext(std::nullopt);  // the user cancels the second one
    withDialogOpen([&](panel::SettingsDialog&) {
        showSoundPage();
        auto* newOrderSound = control<common::LabeledEdit>("leOrdNew");
        QTest::mouseClick(newOrderSound, Qt::LeftButton);
        QTest::keyClicks(newOrderSound, QStringLiteral("/snd/nowe.wav"));
        // Button10 belongs to the leOrdMod row, so the first answer fills leOrdMod; Button1
        // belongs to leOrdNew, whose typed text the cancel leaves alone.
        QTest::mouseClick(control<QPushButton>("Button10"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const common::FileDialogRequest& open = dialogs.shown()[0];
    EXPECT_EQ(open.kind, common::FileDialogKind::Open);
    EXPECT_EQ(open.title, QStringLiteral("Wybierz plik dźwiękowy"));
    EXPECT_EQ(open.filters, (QStringList{"Plik WAVE (*.wav)", "Plik MP3 (*.mp3)", "Dowolny plik (*.*)"}));
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("wav"));
    // The file dialog is owned by the settings dialog, so it opens over it.
    EXPECT_EQ(open.owner, &dialog());

    EXPECT_EQ(control<common::LabeledEdit>("leOrdMod")->text(), QStringLiteral("/dźwięki/zmiana.wav"));
    // Rows whose buttons were not pressed keep their empty paths.
    EXPECT_TRUE(control<common::LabeledEdit>("leOrdExec")->text().isEmpty());
    EXPECT_TRUE(control<common::LabeledEdit>("leOrdAn")->text().isEmpty());
    EXPECT_EQ(control<common::LabeledEdit>("leOrdNew")->text(), QStringLiteral("/snd/nowe.wav"));
    // By the time withDialogOpen returns, closing the dialog has written both paths to the file.
    EXPECT_EQ(file().readString("DATA", "leOrdMod", ""), "/dźwięki/zmiana.wav");
    EXPECT_EQ(file().readString("DATA", "leOrdNew", ""), "/snd/nowe.wav");

    // loaded through the persistence at the next start
    program.reset();
    start();
    EXPECT_EQ(control<common::LabeledEdit>("leOrdMod")->text(), QStringLiteral("/dźwięki/zmiana.wav"));
}

TEST_F(SettingsDialog, FewerLogLinesApplyWhileTheDialogIsOpen) {
    start();
    const panel::PanelCore& core = *program->core();
    auto peer = connectPeer();
    for (const char* line : {"LOG jedenX", "LOG dwaX", "LOG trzyX"}) peer->send(line);
    ASSERT_TRUE(peer->waitForReplies(6));  // greeting, two acknowledgements, three lines
    // Seven lines: a blank line, "Połączony", the two setup messages and the three LOG lines.
    const std::size_t length = core.memo().lines().size();
    ASSERT_EQ(length, 7u);

    withDialogOpen([&](panel::SettingsDialog&) {
        auto* maxLogs = control<QSpinBox>("csMaxLogs");
        QTest::keyClick(maxLogs, Qt::Key_A, Qt::ControlModifier);
        // Lowering the limit to 3 does not cut the memo down; from now on each new line replaces
        // the oldest one, so the length stays at 7.
        QTest::keyClicks(maxLogs, "3");
        // lines keep being served while the dialog is open
        peer->send("LOG czteryX");
        ASSERT_TRUE(peer->waitForReplies(7));
        const auto& lines = core.memo().lines();
        // After "cztery" arrives, the blank line, which was the oldest, is the one that went,
        // leaving "Połączony" last.
        EXPECT_EQ(lines.size(), length);
        EXPECT_EQ(lines.front(), "cztery");
        EXPECT_EQ(lines.back(), "Połączony");  // the oldest, a blank line, went
    });
    // the two messages after closing each replace the oldest line as well
    EXPECT_EQ(core.memo().lines().size(), length);
    EXPECT_EQ(core.memo().lines().front(), "<CM_SETUP LOG=1 TIMEOUT=0/>");
}

}  // namespace
