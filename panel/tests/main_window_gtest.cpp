/*
 * Runs the panel's main window over a real PanelCore, with a LibraryPeer connecting to the core's
 * port through the event loop, and runs PanelProgram for its start-up and its single-instance
 * lock. The fixture's open() builds the core from PanelModules' settings and then shows a window
 * over it, so any setting a test changes must be set before open(). The core's memo changes at
 * once, while the widget follows only after the connection's work, so every widget check waits
 * with waitFor until the two match. Registry values, the settings file and the lock are read back
 * through the platform classes rather than through the window.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "panel/core/library_link.h"
#include "panel/core/panel_core.h"
#include "panel/core/panel_settings.h"
#include "panel/core/settings_file.h"
#include "panel/tests/library_peer.h"
#include "panel/tests/panel_modules.h"
#include "panel/tests/widget_waits.h"
#include "panel/ui/main_window.h"
#include "panel/ui/panel_program.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "platform/registry.h"
#include "protocol/command_line.h"
#include "protocol/command_reply.h"
#include "protocol/order_file.h"
#include "protocol/panel_message.h"
#include "protocol/panel_registry.h"
#include "protocol/zelvo_order.h"
#include "testsupport/env_value.h"
#include "testsupport/temp_dir.h"
#include "testsupport/unwritable_folder.h"

using namespace zelvo;
namespace fs = std::filesystem;
using panel::test::LibraryPeer;
using panel::test::pump;
using panel::test::waitFor;
using panel::test::PeerItem;

namespace {

// The same value goes into NewOrderFields, makeNewOrder and formatOrderFile, so every built order
// and the order file agree on it.
constexpr int kToday = 20261214;

// Reads a DWORD under the panel settings key. The tests compare it with std::nullopt to check that
// a refused start wrote nothing there.
std::optional<std::uint32_t> published(std::string_view value) {
    return platform::Registry().getDword(protocol::kPanelSettingsKey, value);
}

// Reads the lines the memo widget Memo1 really shows, for comparing with the core's memo. With no
// such widget the result is empty.
std::vector<std::string> memoWidgetLines(panel::MainWindow& window) {
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    std::vector<std::string> lines;
    // An empty document gives no lines. Splitting its empty text would give one empty string, and
    // an empty core memo would then not compare equal.
    if (!memo || memo->document()->isEmpty()) return lines;
    for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

// Copies the core's memo lines. Index 0 is the newest line, e.g. the ERR line sent after a LOG
// line comes out at [0].
std::vector<std::string> memoLines(const panel::PanelCore& core) {
    return {core.memo().lines().begin(), core.memo().lines().end()};
}

// Mixes in PanelModules, whose settings and boxes the tests change or read. The core and the
// window are members so that a test can rebuild either one.
class MainWindow : public ::testing::Test, public panel::test::PanelModules {
protected:
    std::unique_ptr<panel::PanelCore> core;
    std::unique_ptr<panel::MainWindow> window;

    // The window is reset before the core is replaced, because it was built on the old core, which
    // the next assignment destroys. Showing the window publishes the port, as the first test
    // checks.
    panel::MainWindow& open() {
        window.reset();
        core = std::make_unique<panel::PanelCore>(coreModules());
        window = std::make_unique<panel::MainWindow>(*core, boxes);
        window->show();
        return *window;
    }

    // Waits for one reply, the greeting. The messages sent ahead of it have then already been
    // received, as the second test checks.
    std::unique_ptr<LibraryPeer> connectPeer() {
        auto peer = std::make_unique<LibraryPeer>(pump);
        EXPECT_TRUE(peer->connect());
        // the connect work and the greeting
        EXPECT_TRUE(peer->waitForReplies(1));
        return peer;
    }
};

TEST_F(MainWindow, PublishesItsPortWhenFirstShownThenReady) {
    // The port and the ready flag are expected in the registry right after open() shows the
    // window, with no box asked for.
    open();
    ASSERT_NE(core->port(), 0);
    EXPECT_EQ(published(protocol::kPanelPortValue), core->port());
    EXPECT_EQ(published(protocol::kPanelReadyValue), 1u);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindow, AConnectionGetsTheSettingsBeforeTheGreetingAndEveryLineIsAnswered) {
    panel::MainWindow& w = open();
    auto peer = connectPeer();

    // On the wire, both settings messages come first and then the greeting reply.
    const std::vector<PeerItem> first = peer->received();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0].kind, PeerItem::Kind::Message);
    EXPECT_EQ(first[0].text, "<CM_ACTIONS CNT=8/>");
    EXPECT_EQ(first[1].kind, PeerItem::Kind::Message);
    EXPECT_EQ(first[1].text, "<CM_SETUP LOG=1 TIMEOUT=0/>");
    EXPECT_EQ(first[2].kind, PeerItem::Kind::Reply);
    EXPECT_EQ(first[2].text, "200 Welcome");
    // Byte-exact start of the stream: each message is followed by a NUL, while the greeting goes
    // through frameReply.
    const std::string exact = std::string("<CM_ACTIONS CNT=8/>") + '\0' + "<CM_SETUP LOG=1 TIMEOUT=0/>" + '\0' +
                              protocol::frameReply("200 Welcome");
    EXPECT_EQ(peer->bytes().substr(0, exact.size()), exact);
    // Newest first. The setup message was sent after the actions message, and both came after the
    // Połączony line and a line of 17 spaces.
    const std::vector<std::string> afterConnect = {"<CM_SETUP LOG=1 TIMEOUT=0/>", "<CM_ACTIONS CNT=8/>",
                                                   "Połączony", std::string(17, ' ')};
    EXPECT_EQ(memoLines(*core), afterConnect);
    // the widget catches up once the connection's work is done
    EXPECT_TRUE(waitFor([&] { return memoWidgetLines(w) == afterConnect; }));

    // the two OK lines of the library's acknowledgements, then our lines
    ASSERT_TRUE(peer->waitForReplies(3));
    // The last character of a LOG or ERR line is dropped before it reaches the memo:
    // "...szczegółX" shows as "...szczegół", and "...wylogowany!Q" shows as "...wylogowany!".
    peer->send("LOG [26-12-14 09:00:01] FIXML Xml wysłany szczegółX");
    peer->send("ERR Plugin wylogowany!Q");
    peer->send("FOO 1");
    peer->send("kiv 4");
    ASSERT_TRUE(peer->waitForReplies(7));
    const std::vector<std::string> replies = peer->replies();
    // Past the greeting and the two acknowledgement answers, each of the four lines gets one
    // reply. Only the unknown FOO line is echoed back, with a trailing space.
    EXPECT_EQ(std::vector<std::string>(replies.begin() + 3, replies.end()),
              (std::vector<std::string>{"200", "200", "200 FOO 1 ", "200"}));
    // ERR at [0] and LOG at [1] show that the FOO and kiv lines add nothing to the memo.
    EXPECT_EQ(memoLines(*core)[0], "Plugin wylogowany!");
    EXPECT_EQ(memoLines(*core)[1], "[26-12-14 09:00:01] FIXML Xml wysłany szczegół");
    EXPECT_TRUE(waitFor([&] { return memoWidgetLines(w) == memoLines(*core); }));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindow, TheMemoWidgetCatchesUpWithBurstsLongerAndShorterThanTheMemo) {
    // A cap of 4 lines lets the bursts below both fill the memo and overrun it.
    settings.maxLogLines = 4;
    panel::MainWindow& w = open();
    auto peer = connectPeer();
    ASSERT_TRUE(peer->waitForReplies(3));
    // Frames count LOG lines into one buffer, so sendBytes writes them at once. Each line's
    // trailing X is dropped in the memo.
    const auto burst = [&](int from, int count) {
        std::string bytes;
        for (int i = from; i < from + count; ++i)
            bytes += protocol::frameCommandLine("LOG linia " + std::to_string(i) + "X");
        return peer->sendBytes(bytes);
    };
    std::size_t replies = 3;
    // one write each: the lines of a burst are handled before the widget catches up
    for (const auto& [from, count] : {std::pair{0, 2}, {2, 1}, {3, 3}, {6, 9}, {15, 4}, {19, 1}}) {
        ASSERT_TRUE(burst(from, count));
        replies += static_cast<std::size_t>(count);
        ASSERT_TRUE(peer->waitForReplies(replies));
        EXPECT_TRUE(waitFor([&] { return memoWidgetLines(w) == memoLines(*core); })) << "burst from " << from;
    }
    EXPECT_EQ(memoLines(*core), (std::vector<std::string>{"linia 19", "linia 18", "linia 17", "linia 16"}));
    // nothing but its lines: no history of the edits that would grow with every line of the day
    const QTextDocument* document = w.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->document();
    EXPECT_EQ(document->availableUndoSteps(), 0);
    EXPECT_EQ(document->blockCount(), 4);
}

TEST_F(MainWindow, TheReconnectCommandSendsCmKivToTheLibrary) {
    panel::MainWindow& w = open();
    auto peer = connectPeer();
    const std::size_t before = peer->bytes().size();

    // The menu is found by its object name. Its first action is the reconnect item and its second
    // a separator.
    auto* opcje = w.menuBar()->findChild<QMenu*>(QStringLiteral("Opcje1"));
    ASSERT_NE(opcje, nullptr);
    EXPECT_EQ(opcje->title(), QStringLiteral("&Opcje"));
    QAction* reconnect = opcje->actions().value(0);
    ASSERT_NE(reconnect, nullptr);
    EXPECT_EQ(reconnect->text(), QStringLiteral("Połącz ponownie z KIV"));
    EXPECT_TRUE(opcje->actions().value(1) && opcje->actions().value(1)->isSeparator());
    // The menu is popped up and the action clicked at its own geometry, so the click goes through
    // the menu as a user's would.
    opcje->popup(w.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(waitFor([&] { return opcje->isVisible(); }));
    QTest::mouseClick(opcje, Qt::LeftButton, {}, opcje->actionGeometry(reconnect).center());

    ASSERT_TRUE(peer->waitForMessage("<CM_KIV/>"));
    // replies to the connection's settings messages may still arrive before it
    EXPECT_NE(peer->bytes().find(std::string("<CM_KIV/>") + '\0', before), std::string::npos);
    // The sent message is also logged to the memo as its newest line.
    EXPECT_EQ(memoLines(*core)[0], "<CM_KIV/>");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindow, ASendWithoutTheLibraryIsShownInTheMemoAndAsksForOneNonModalBox) {
    panel::MainWindow& w = open();
    // No peer is connected here. The send still lands in the memo and asks for exactly one warning
    // box, owned by the window and not modal.
    core->send(protocol::msg::kiv());
    EXPECT_EQ(memoLines(*core), (std::vector<std::string>{"<CM_KIV/>"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const common::BoxRequest& box = boxes.shown()[0];
    EXPECT_EQ(box.caption, QStringLiteral("BŁĄD"));
    EXPECT_EQ(box.text, QStringLiteral("Brak połączenia z pluginem!\r\n\r\nNie można wykonać operacji.\r\n\r\n"
                                       "Uruchom ponownie Amibroker."));
    EXPECT_EQ(box.icon, common::BoxIcon::Warning);
    EXPECT_FALSE(box.modal);
    EXPECT_EQ(box.owner, &w);
}

TEST_F(MainWindow, TheOrderBoxShowsTheFilesOrdersLastFirstWithEmptyTextsAndNoneSelected) {
    std::vector<protocol::zelvoOrder> orders;
    for (const char* id : {"A1", "A2", "A3"}) {
        protocol::NewOrderFields f{"KGHM", "00-22", 1, 10, 0.0f, 0.0f, kToday, 93000, 0};
        protocol::zelvoOrder o = protocol::makeNewOrder(f, 2, kToday);
        o.setText(protocol::orderBit::ordId, id);
        orders.push_back(o);
    }
    // The order file is written to the work folder before open(), so the new core already holds
    // its three orders when the window is built.
    std::ofstream(test::workDir() / protocol::kOrderFileName, std::ios::binary)
        << protocol::formatOrderFile(kToday, 3, orders, {});

    panel::MainWindow& w = open();
    ASSERT_EQ(core->state().orders.count(), 3u);
    auto* orderBox = w.findChild<QComboBox*>(QStringLiteral("cmbOrder"));
    ASSERT_NE(orderBox, nullptr);
    ASSERT_EQ(orderBox->count(), 3);
    for (int item = 0; item < 3; ++item) {
        EXPECT_TRUE(orderBox->itemText(item).isEmpty());
        // bound to the order by its index: the file's last order on top
        const auto index = orderBox->itemData(item).toULongLong();
        // Item 0 maps to orders[2] and item 2 to orders[0]. The index in each item's data points
        // into the core's orders.
        EXPECT_EQ(core->state().orders.at(index).ordId, orders[static_cast<std::size_t>(2 - item)].ordId);
    }
    // For orders loaded from the file, no item is made current.
    EXPECT_EQ(orderBox->currentIndex(), -1);
}

// The window is a view of the core: built on a core that already handled lines, it shows what the
// core holds, then follows it.
TEST_F(MainWindow, AWindowBuiltOnACoreThatAlreadyWorkedShowsWhatItHolds) {
    // The core exists here without a window, so publishPort is called on it directly before the
    // peer connects.
    core = std::make_unique<panel::PanelCore>(coreModules());
    core->publishPort();
    auto peer = connectPeer();
    protocol::NewOrderFields f{"KGHM", "00-22", 1, 10, 150.0f, 0.0f, kToday, 93000, 0};
    protocol::zelvoOrder order = protocol::makeNewOrder(f, 2, kToday);
    order.setText(protocol::orderBit::ordId, "A1");
    // sendAnswered returns once both lines are answered, so the order and the LOG line are in the
    // core's state before the window exists.
    ASSERT_TRUE(peer->sendAnswered({protocol::orderCommandText(order), "LOG przedX"}));
    ASSERT_EQ(core->state().orders.count(), 1u);

    window = std::make_unique<panel::MainWindow>(*core, boxes);
    window->show();
    // Compared without waiting, because a newly built window shows the core's memo at once.
    EXPECT_EQ(memoWidgetLines(*window), memoLines(*core));
    EXPECT_EQ(memoLines(*core)[0], "przed");
    auto* orderBox = window->findChild<QComboBox*>(QStringLiteral("cmbOrder"));
    ASSERT_NE(orderBox, nullptr);
    ASSERT_EQ(orderBox->count(), 1);
    EXPECT_EQ(orderBox->itemText(0).toStdString(), core->state().orderBox.items()[0].text);
    // Unlike the orders loaded from the file, the order that came over the connection is current
    // in the box.
    EXPECT_EQ(orderBox->currentIndex(), 0);

    // and what comes after
    ASSERT_TRUE(peer->sendAnswered({"LOG poX"}));
    EXPECT_TRUE(waitFor([&] { return memoWidgetLines(*window) == memoLines(*core); }));
    EXPECT_EQ(memoLines(*core)[0], "po");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindow, MessagesGoToTheLatestConnectionAndOnlyItsEndClosesThePanel) {
    panel::MainWindow& w = open();
    QSignalSpy closed(&w, &panel::MainWindow::closed);
    auto first = connectPeer();
    // Two peers connect. Messages go to the later one.
    auto second = connectPeer();
    ASSERT_TRUE(waitFor([&] { return core->server().connectionCount() == 2; }));

    core->reconnect();
    ASSERT_TRUE(second->waitForMessage("<CM_KIV/>"));
    // The older peer's messages are still just the two settings messages.
    EXPECT_EQ(first->messages(), (std::vector<std::string>{"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=1 TIMEOUT=0/>"}));

    // the user cannot close the panel
    w.close();
    EXPECT_TRUE(w.isVisible());

    // the older connection ends: the panel goes on and still serves the newer one
    first->close();
    ASSERT_TRUE(waitFor([&] { return core->server().connectionCount() == 1; }));
    // The end of the older connection neither closes the window nor marks the library gone.
    EXPECT_FALSE(core->libraryGone());
    second->send("OK");
    ASSERT_TRUE(second->waitForReplies(4));  // greeting, two acknowledgements ... and this one
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(closed.count(), 0);

    // The end of the last remaining connection emits closed and hides the window.
    second->close();
    ASSERT_TRUE(waitFor([&] { return closed.count() == 1; }));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(memoLines(*core)[0], "Odłączony");
    // The Odłączony line is logged once, so the end of the older connection added none.
    EXPECT_EQ(std::count(core->memo().lines().begin(), core->memo().lines().end(), "Odłączony"), 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MainWindow, ThePositionIsRestoredAndSavedOnlyWithSavePos) {
    // Each round removes the settings file, writes LEFT 40 and TOP 30, opens a window, moves it to
    // 55,66 and ends it by closing the peer. With SavePos the window opens at 40,30 and the file
    // then holds 55,66. Without it the window opens at 0,0 and the file keeps 40,30.
    for (const bool savePos : {true, false}) {
        SCOPED_TRACE(savePos ? "SavePos on" : "SavePos off");
        // named as the panel names it: the file lives in the config folder
        std::filesystem::remove(platform::IniFile::resolve(panel::kSettingsFile));
        {
            // The block ends this IniFile before open() reads the same file.
            platform::IniFile file(panel::kSettingsFile);
            file.writeInt("DATA", "LEFT", 40);
            file.writeInt("DATA", "TOP", 30);
        }
        settings.savePosition = savePos;
        panel::MainWindow& w = open();
        EXPECT_EQ(w.pos(), savePos ? QPoint(40, 30) : QPoint(0, 0));

        w.move(55, 66);
        auto peer = connectPeer();
        QSignalSpy closed(&w, &panel::MainWindow::closed);
        // The position is read back only after the closed signal, which the peer's end brings.
        peer->close();
        ASSERT_TRUE(waitFor([&] { return closed.count() == 1; }));

        const platform::IniFile file(panel::kSettingsFile);
        EXPECT_EQ(file.readInt("DATA", "LEFT", -1), savePos ? 55 : 40);
        EXPECT_EQ(file.readInt("DATA", "TOP", -1), savePos ? 66 : 30);
        // Both are released here, so the next round's removal and writes happen with no panel from
        // this round still alive.
        window.reset();
        core.reset();
    }
}

// Uses the real QtMessageBoxes and a core built straight from settings, clock and sounds, to check
// that the failure box does not block send().
TEST(MainWindowBoxes, TheSendFailureBoxOfTheRealBoxesRunsNoLoopOfItsOwn) {
    common::QtMessageBoxes boxes;
    panel::PanelSettings settings;
    platform::ManualClock clock;
    panel::RecordingSoundPlayer sounds;
    panel::PanelCore core({settings, clock, sounds});
    panel::MainWindow w(core, boxes);
    w.show();
    // a modal box would run its own event loop inside send(): this timer would fire in it
    bool nestedLoop = false;
    // A zero-delay timer can fire only inside an event loop, so it fires during send() only if the
    // box runs one.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            nestedLoop = true;
            modal->close();
        }
    });
    core.send(protocol::msg::kiv());
    EXPECT_FALSE(nestedLoop);

    // After send() has returned, the box is a child of the window, shown and not modal.
    QMessageBox* box = w.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("BŁĄD"));
    QPointer<QMessageBox> gone = box;
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    // A QPointer turns null once the box is deleted, so this checks that clicking Ok removes the
    // box, waiting up to 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 20000));
}

TEST(PanelStart, ASecondInstanceShowsItsBoxAndPublishesNothing) {
    // Holding the lock first makes the program see another panel as running.
    auto firstPanel = platform::InstanceLock::tryAcquire(panel::kInstanceLockName);
    ASSERT_NE(firstPanel.lock, nullptr);
    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    platform::ManualClock clock;
    panel::PanelProgram program(boxes, dialogs, clock);

    // start() fails, leaving no window, one plain Ok box and nothing published.
    EXPECT_FALSE(program.start());
    EXPECT_EQ(program.mainWindow(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const common::BoxRequest& box = boxes.shown()[0];
    EXPECT_EQ(box.caption, QStringLiteral("kivTarvisor"));
    EXPECT_EQ(box.text, QStringLiteral("Wykryto uruchomioną aplikację kivTarvisor!\r\n"
                                       "Dopuszczalne jest istnienie tylko jednej instancji programu w systemie."));
    EXPECT_EQ(box.icon, common::BoxIcon::None);
    EXPECT_EQ(box.buttons, static_cast<unsigned>(common::BoxButton::Ok));
    EXPECT_EQ(published(protocol::kPanelPortValue), std::nullopt);
    EXPECT_EQ(published(protocol::kPanelReadyValue), std::nullopt);
}

TEST(PanelStart, TheFirstInstanceShowsItsWindowAndHoldsTheLockUntilItEnds) {
    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    platform::ManualClock clock;
    {
        // The program lives only in this scope, so the lock check after the scope sees the lock
        // released.
        panel::PanelProgram program(boxes, dialogs, clock);
        ASSERT_TRUE(program.start());
        ASSERT_NE(program.mainWindow(), nullptr);
        EXPECT_TRUE(program.mainWindow()->isVisible());
        EXPECT_EQ(published(protocol::kPanelPortValue), program.core()->port());
        // While the program runs, another attempt finds the lock held by another.
        EXPECT_EQ(platform::InstanceLock::tryAcquire(panel::kInstanceLockName).result,
                  platform::InstanceLock::Result::HeldByAnother);
        // the other windows are created hidden, each bound to the core's state
        for (QWidget* other : std::initializer_list<QWidget*>{
                 program.informationWindow(), program.orderDetailsWindow(), program.accountsWindow(),
                 program.clearProtectionsDialog(), program.settingsDialog(), program.aboutBox(),
                 program.manualOrderWindow(), program.alertWindow()}) {
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(other->isVisible()) << other->objectName().toStdString();
        }
        // The accounts window shows after the menu action, and the check waits for it.
        program.core()->menuActions().showAccounts();
        EXPECT_TRUE(QTest::qWaitFor([&] { return program.accountsWindow()->isVisible(); }, 20000));
    }
    EXPECT_NE(platform::InstanceLock::tryAcquire(panel::kInstanceLockName).lock, nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

// A lock that cannot be tried is no second panel: an error box names the folder and the system's
// reason, and the panel ends as a second one does, without a port or a file.
class PanelStartWithoutALockFolder : public ::testing::Test {
protected:
    common::RecordingMessageBoxes boxes;
    common::RecordingFileDialogs dialogs;
    platform::ManualClock clock;

    // Checks a start refused because of a lock-folder error. There must be no window and one
    // critical Ok box without the second-instance text, naming the folder and strerror(err).
    // Nothing may appear in the registry, and nothing may be written to the work folder.
    void expectRefused(const panel::PanelProgram& program, const fs::path& folder, int err) {
        EXPECT_EQ(program.mainWindow(), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const common::BoxRequest& box = boxes.shown()[0];
        EXPECT_EQ(box.caption, QStringLiteral("kivTarvisor"));
        EXPECT_EQ(box.icon, common::BoxIcon::Critical);
        EXPECT_EQ(box.buttons, static_cast<unsigned>(common::BoxButton::Ok));
        const std::string text = box.text.toStdString();
        EXPECT_EQ(text.find("Wykryto uruchomioną aplikację"), std::string::npos) << text;
        EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(err)), std::string::npos) << text;
        EXPECT_EQ(published(protocol::kPanelPortValue), std::nullopt);
        EXPECT_EQ(published(protocol::kPanelReadyValue), std::nullopt);
        EXPECT_TRUE(fs::is_empty(test::workDir()));
    }
};

TEST_F(PanelStartWithoutALockFolder, ARuntimeFolderTheUserCannotWrite) {
    // The runtime folder is one the test user cannot write, so taking the lock there fails with
    // EACCES.
    const test::UnwritableFolder folder;
    const test::EnvValue runtime("XDG_RUNTIME_DIR", folder.path().c_str());
    panel::PanelProgram program(boxes, dialogs, clock);
    bool started = true;
    // runUnprivileged returns false when it cannot drop root's rights. The test is then skipped,
    // since root could write the folder.
    if (!folder.runUnprivileged([&] { started = program.start(); }))
        GTEST_SKIP() << "running as root without the right to take another user's IDs";
    EXPECT_FALSE(started);
    expectRefused(program, folder.path(), EACCES);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(PanelStartWithoutALockFolder, NoRuntimeFolderAndAConfigFolderUnderARegularFile) {
    // With XDG_RUNTIME_DIR unset, the lock folder is sought under XDG_CONFIG_HOME, which is a
    // regular file here. The folder file/zelvo therefore cannot be made, and the error is ENOTDIR.
    const fs::path file = test::processRoot() / "file";
    std::ofstream(file) << "x";
    const test::EnvValue runtime("XDG_RUNTIME_DIR", nullptr);
    const test::EnvValue config("XDG_CONFIG_HOME", file.c_str());
    panel::PanelProgram program(boxes, dialogs, clock);
    EXPECT_FALSE(program.start());
    expectRefused(program, file / "zelvo", ENOTDIR);
}

}  // namespace
