// The command handlers in the real main window, fed by a library peer over loopback: the order
// box widget, the daily-limit box that must not hold the connection, and the sounds through
// Qt Multimedia (no audio device on a build machine: nothing may wait or fail).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/message_boxes.h"
#include "panel/core/panel_core.h"
#include "panel/core/panel_settings.h"
#include "panel/core/sound_player.h"
#include "panel/core/wave_file.h"
#include "panel/tests/library_peer.h"
#include "panel/tests/widget_waits.h"
#include "panel/tests/wave_bytes.h"
#include "panel/ui/main_window.h"
#include "panel/ui/qt_sound_player.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/command_texts.h"
#include "protocol/zelvo_order.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using panel::SoundEvent;
using panel::MainWindow;
using panel::test::LibraryPeer;
using panel::test::pump;

namespace {

protocol::zelvoOrder order(const char* ordId, int side, int quantity, double price, int status) {
    protocol::zelvoOrder o;
    o.present = protocol::orderBit::newOrder | protocol::orderBit::ordId | protocol::orderBit::status;
    o.setText(protocol::orderBit::ordId, ordId);
    o.setText(protocol::orderBit::ticker, "KGHM");
    o.side = side;
    o.quantity = quantity;
    o.price = price;
    o.status = status;
    o.orderDate = 20261214;
    o.orderTime = 93000;
    return o;
}

// The core and the main window with the boxes and the sound player each test chooses.
class PanelLines : public ::testing::Test {
protected:
    panel::PanelSettings settings;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    std::unique_ptr<panel::PanelCore> core;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<LibraryPeer> peer;

    MainWindow& open(common::MessageBoxes& boxes, panel::SoundPlayer& sounds) {
        core = std::make_unique<panel::PanelCore>(panel::PanelCore::Modules{settings, clock, sounds});
        window = std::make_unique<MainWindow>(*core, boxes);
        window->show();
        peer = std::make_unique<LibraryPeer>(pump);
        EXPECT_TRUE(peer->connect());
        // the greeting and the library's OK for CM_ACTIONS and CM_SETUP
        EXPECT_TRUE(peer->waitForReplies(3));
        return *window;
    }

    // Replies after the connect's three.
    std::vector<std::string> lineReplies() const {
        const std::vector<std::string> all = peer->replies();
        return {all.begin() + std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(all.size())), all.end()};
    }
};

TEST_F(PanelLines, TheDailyLimitBoxHoldsNeitherTheConnectionNorTheNextLine) {
    common::QtMessageBoxes boxes;
    panel::RecordingSoundPlayer sounds;
    MainWindow& w = open(boxes, sounds);

    ASSERT_TRUE(peer->sendBytes(protocol::frameCommandLine(protocol::cmd::actions(2000)) +
                                protocol::frameCommandLine("FOO")));
    ASSERT_TRUE(peer->waitForReplies(5));
    EXPECT_EQ(lineReplies(), (std::vector<std::string>{"200", "200 FOO "}));

    // the box is still there, unanswered, and it is the only one
    std::vector<QMessageBox*> open;
    for (QMessageBox* box : w.findChildren<QMessageBox*>())
        if (box->isVisible()) open.push_back(box);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("Vexalo"));
    EXPECT_EQ(open[0]->text(), QStringLiteral("Osiągnięto limit operacji w dniu dzisiejszym!"));
    EXPECT_EQ(open[0]->icon(), QMessageBox::Warning);
    EXPECT_FALSE(open[0]->isModal());

    // a second line over the limit raises no second box
    peer->send(protocol::cmd::actions(2001));
    ASSERT_TRUE(peer->waitForReplies(6));
    std::size_t visible = 0;
    for (QMessageBox* box : w.findChildren<QMessageBox*>()) visible += box->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1u);
    EXPECT_EQ(core->state().orders.countActions(), 2001);
}

TEST_F(PanelLines, TheLimitBoxIsAskedForOnceNonModalAboveTheMainWindow) {
    common::RecordingMessageBoxes boxes;
    panel::RecordingSoundPlayer sounds;
    MainWindow& w = open(boxes, sounds);
    peer->send(protocol::cmd::actions(2000));
    peer->send(protocol::cmd::actions(2000));
    ASSERT_TRUE(peer->waitForReplies(5));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const common::BoxRequest& box = boxes.shown()[0];
    EXPECT_EQ(box.caption, QStringLiteral("Vexalo"));
    EXPECT_EQ(box.text, QStringLiteral("Osiągnięto limit operacji w dniu dzisiejszym!"));
    EXPECT_EQ(box.icon, common::BoxIcon::Warning);
    EXPECT_FALSE(box.modal);
    EXPECT_EQ(box.owner, &w);
}

TEST_F(PanelLines, TheOrderBoxShowsEachOrderOfABurstWithItsTextTopItemSelected) {
    common::RecordingMessageBoxes boxes;
    panel::RecordingSoundPlayer sounds;
    MainWindow& w = open(boxes, sounds);
    auto* orderBox = w.findChild<QComboBox*>(QStringLiteral("cmbOrder"));
    ASSERT_NE(orderBox, nullptr);

    std::string burst;
    for (const protocol::zelvoOrder& o :
         {order("A1", 1, 10, 0, 1), order("A2", 2, 5, 120.5, 1), order("A3", 1, 7, -1, 1),
          order("A1", 1, 10, 0, 2), order("A2", 2, 5, 121.25, 4)})
        burst += protocol::frameCommandLine(protocol::orderCommandText(o));
    ASSERT_TRUE(peer->sendBytes(burst));
    ASSERT_TRUE(peer->waitForReplies(8));

    ASSERT_EQ(orderBox->count(), 3);
    EXPECT_EQ(orderBox->itemText(0), QStringLiteral("KGHM BUY  7 PCR "));
    EXPECT_EQ(orderBox->itemText(1), QStringLiteral("KGHM SELL   5 121.25 "));
    EXPECT_EQ(orderBox->itemText(2), QStringLiteral("KGHM BUY  10 PKC "));
    EXPECT_EQ(orderBox->currentIndex(), 0);
    // each item bound to its order by the order's place in the list
    EXPECT_EQ(core->state().orders.at(orderBox->itemData(2).toULongLong()).ordId, "A1");
    EXPECT_EQ(core->state().orders.at(orderBox->itemData(0).toULongLong()).ordId, "A3");
    EXPECT_EQ(core->state().orders.at(orderBox->itemData(2).toULongLong()).status, 2);
}

TEST_F(PanelLines, SoundsPlayThroughQtWithoutHoldingThePanel) {
    const std::filesystem::path wave = test::workDir() / "nowe.wav";
    const std::filesystem::path cut = test::workDir() / "uciety.wav";
    const std::filesystem::path foreign = test::workDir() / "obcy.wav";
    const std::filesystem::path tune = test::workDir() / "melodia.mp3";
    const std::string tone = panel::test::toneWave();
    panel::test::writeBytes(wave, tone);
    panel::test::writeBytes(cut, tone.substr(0, tone.size() - 100));
    // a complete file whose sound is in a form the sample loader does not decode
    panel::test::writeBytes(foreign, panel::test::riffWave({panel::test::formatChunk(85),
                                                            panel::test::toneDataChunk(400)}));
    panel::test::writeBytes(tune, "not a sound either");
    settings.sound(SoundEvent::OrderNew) = {wave.string(), false};
    settings.sound(SoundEvent::OrderExec) = {"x.mp3", false};  // missing
    settings.sound(SoundEvent::OrderCancel) = {wave.string(), true};
    settings.sound(SoundEvent::OrderReject) = {cut.string(), false};
    settings.sound(SoundEvent::OrderArchive) = {foreign.string(), true};
    settings.sound(SoundEvent::OrderMod) = {tune.string(), true};

    common::RecordingMessageBoxes boxes;
    panel::QtSoundPlayer player;
    open(boxes, player);
    const QUrl ownSound = panel::QtSoundPlayer::defaultSound();
    std::size_t replies = 3;
    // each sound's line, then one more: both answered while the sound plays
    const auto play = [&](int code) {
        peer->send(protocol::cmd::snd(code));
        peer->send("FOO");
        replies += 2;
        return peer->waitForReplies(replies);
    };

    ASSERT_TRUE(play(1));
    EXPECT_EQ(player.source(), QUrl::fromLocalFile(QString::fromStdString(wave.string())));
    EXPECT_FALSE(player.looping());
    EXPECT_TRUE(core->state().sounds.silenceEnabled());

    // a file that is not there: the panel's own sound
    ASSERT_TRUE(play(2));
    EXPECT_EQ(player.source(), ownSound);

    ASSERT_TRUE(play(8));
    EXPECT_EQ(player.source(), QUrl::fromLocalFile(QString::fromStdString(wave.string())));
    EXPECT_TRUE(player.looping());

    // a WAVE cut short: the panel's own sound at once (and the next sound does not hang)
    ASSERT_TRUE(play(16));
    EXPECT_EQ(player.source(), ownSound);
    EXPECT_FALSE(player.looping());

    // a WAVE that cannot be decoded: the panel's own sound once the loader has said so
    ASSERT_TRUE(play(64));
    EXPECT_TRUE(peer->waitUntil([&] { return player.source() == ownSound; }));
    EXPECT_TRUE(player.looping());
    ASSERT_TRUE(play(1));
    EXPECT_EQ(player.source(), QUrl::fromLocalFile(QString::fromStdString(wave.string())));

    // not a WAVE: the media player, when there is an audio device to play on; without one the
    // file is only noted. Either way the panel goes on answering.
    ASSERT_TRUE(play(128));
    EXPECT_TRUE(player.throughMediaPlayer());
    EXPECT_TRUE(player.looping());

    player.stop();
    EXPECT_FALSE(player.playing());

    // the panel's own sound is inside the program, whole
    QFile own(panel::QtSoundPlayer::defaultSound().toString(QUrl::RemoveScheme).prepend(QLatin1Char(':')));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const QByteArray ownBytes = own.readAll();
    panel::test::writeBytes(test::workDir() / "own.wav", std::string_view(ownBytes.constData(), ownBytes.size()));
    EXPECT_TRUE(panel::isCompleteWaveFile((test::workDir() / "own.wav").string()));
    peer->send("FOO");
    ASSERT_TRUE(peer->waitForReplies(replies + 1));
    EXPECT_EQ(lineReplies().back(), "200 FOO ");
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
