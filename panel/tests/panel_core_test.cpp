// The panel's core on its own, without a window: command lines from a library peer over loopback
// reach its handlers and its state, and what the main window would show is told to its listener,
// in the order it happens.
#include "panel/core/panel_core.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/core/settings_file.h"
#include "panel/core/trading_mode.h"
#include "panel/core/weekly_log_move.h"
#include "panel/tests/core_application.h"
#include "panel/tests/library_peer.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "protocol/command_texts.h"
#include "protocol/order_file.h"
#include "protocol/panel_message.h"
#include "protocol/zelvo_order.h"
#include "testsupport/temp_dir.h"

namespace zelvo::panel {
namespace {

using test::LibraryPeer;
using Texts = std::vector<std::string>;
namespace cmd = protocol::cmd;

// Matches the day the fixture's clock is set to, so orders and the order file dated with it count
// as today's for the core.
constexpr int kToday = 20261214;

// Every call of the listener, in order, as a line.
class HeardListener final : public PanelCore::Listener {
public:
    // Grows for the whole test; tests clear it after connecting so that an expectation holds only
    // what the following steps caused.
    Texts calls;

    // The flag separates a plain append from one that pushed the oldest line out, which is how
    // AFullMemoTellsThatItsOldestLineWent sees the memo's limit.
    void logLineAdded(bool droppedOldest) override { calls.push_back(droppedOldest ? "log, oldest dropped" : "log"); }
    void orderBoxChanged(OrderBox::Change change, int item) override {
        // The array is indexed by the enum's integer value, so its four names must stay in the
        // order of OrderBox::Change's values.
        const char* names[] = {"reset", "inserted at top", "text changed", "selected"};
        // A selection of item 0 is recorded as "order box: selected 0".
        calls.push_back(std::string("order box: ") + names[static_cast<int>(change)] + ' ' + std::to_string(item));
    }
    // The mode is recorded as its integer, so mode::chosen appears as "mode 2".
    void tradingModeSwitched(int tradingMode) override { calls.push_back("mode " + std::to_string(tradingMode)); }
    void orderMenusChanged() override { calls.push_back("order menus"); }
    void silenceChanged() override { calls.push_back("silence"); }
    // Caption and text are joined as "warning caption: text", so one string compares both.
    void warning(std::string_view caption, std::string_view text) override {
        calls.push_back("warning " + std::string(caption) + ": " + std::string(text));
    }
    void sendFailed() override { calls.push_back("send failed"); }
};

// An order as the library reports it in an ORDER line: KGHM, a buy of 10 at 150.
protocol::zelvoOrder reportedOrder(const char* ordId, int status) {
    protocol::zelvoOrder o;
    // Only these three bits are set here by hand; the other fields are filled in below so that
    // orderCommandText has values to write.
    o.present = protocol::orderBit::newOrder | protocol::orderBit::ordId | protocol::orderBit::status;
    o.setText(protocol::orderBit::ordId, ordId);
    o.setText(protocol::orderBit::ticker, "KGHM");
    o.side = 1;
    o.quantity = 10;
    // Status 2 gets its whole quantity filled; CancelAllSpacesItsCancelsOnItsOwnWithoutAWindow
    // relies on an order with status 2 not being cancelled.
    o.filled = status == 2 ? 10 : 0;
    o.price = 150;
    o.status = status;
    o.orderDate = kToday;
    o.orderTime = 93000;
    return o;
}

// Core and peer are built inside each test by make() and connectLibrary(), so a test can change
// settings or write files before the core reads them.
class PanelCoreAlone : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last, after every object that uses the Qt event loop.
    test::CoreApplication qt;
    PanelSettings settings;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    RecordingSoundPlayer sounds;
    HeardListener heard;
    std::unique_ptr<PanelCore> core;
    std::unique_ptr<LibraryPeer> peer;

    // The peer goes first, then the core, and both go before the listener, sounds, clock and
    // settings that the core was given.
    void TearDown() override {
        peer.reset();
        core.reset();
    }

    PanelCore& make() {
        // The core gets references to the fixture's settings, clock and sounds, so these must stay
        // alive longer than the core.
        core = std::make_unique<PanelCore>(PanelCore::Modules{settings, clock, sounds});
        core->setListener(&heard);
        return *core;
    }
    // The library finds the published port and connects; the connect's messages are answered.
    LibraryPeer& connectLibrary() {
        // The port is published before the peer exists, because the peer connects by finding that
        // port.
        core->publishPort();
        // The core and the peer share this thread, so the peer runs events through
        // test::handleEvents while it waits; otherwise the core could not answer.
        peer = std::make_unique<LibraryPeer>(test::handleEvents);
        EXPECT_TRUE(peer->connect());
        // the greeting and the panel's replies to the library's OK for CM_ACTIONS and CM_SETUP
        EXPECT_TRUE(peer->waitForReplies(3));
        return *peer;
    }
    // Copies the memo into a vector that compares with Texts; index 0 is the newest line, as
    // memoLines()[0] == "Odłączony" after the close shows.
    Texts memoLines() const { return {core->memo().lines().begin(), core->memo().lines().end()}; }
};

TEST_F(PanelCoreAlone, TheLibrarysLinesChangeTheStateAndWhatTheMainWindowShowsIsTold) {
    make();
    connectLibrary();
    // With the default settings the library gets CNT=8 and LOG=1 with TIMEOUT=0.
    EXPECT_EQ(peer->messages(), (Texts{"<CM_ACTIONS CNT=8/>", "<CM_SETUP LOG=1 TIMEOUT=0/>"}));
    // a blank line, "Połączony" and the two messages
    EXPECT_EQ(heard.calls, (Texts{"log", "log", "log", "log"}));
    heard.calls.clear();

    ASSERT_TRUE(
        peer->sendAnswered({protocol::orderCommandText(reportedOrder("A1", 1)), cmd::snd(2), cmd::actions(2000)}));
    ASSERT_EQ(core->state().orders.count(), 1u);
    EXPECT_EQ(core->state().orders.at(0).ordId, "A1");
    EXPECT_EQ(core->state().orderBox.selected(), 0);
    EXPECT_EQ(core->state().orders.countActions(), 2000);
    EXPECT_EQ(heard.calls, (Texts{// ORDER: its line, its item on top, selected
                                  "log", "order box: inserted at top 0", "order box: selected 0",
                                  // SND: "&Wycisz" enabled
                                  "silence",
                                  // ACTIONS at the limit: the memo's two lines, then the box
                                  "log", "log", "warning Vexalo: Osiągnięto limit operacji w dniu dzisiejszym!"}));
}

TEST_F(PanelCoreAlone, AMessageTheLibraryCannotGetIsShownInTheMemoThenToldAsAFailure) {
    settings.sound(SoundEvent::PluginError) = {"/snd/plugin.wav", false};
    make();
    // No library is connected, so the reconnect message cannot go out: it is logged, the
    // PluginError sound plays once without looping, and then the failure is told.
    core->reconnect();
    EXPECT_EQ(memoLines(), Texts{"<CM_KIV/>"});
    EXPECT_EQ(sounds.played(), (std::vector<RecordingSoundPlayer::Played>{{"/snd/plugin.wav", false}}));
    // "silence" comes between the log and the failure only because a sound was configured;
    // AFullMemoTellsThatItsOldestLineWent has no sound and hears no "silence".
    EXPECT_EQ(heard.calls, (Texts{"log", "silence", "send failed"}));

    // a listener that went hears nothing
    core->setListener(nullptr);
    core->reconnect();
    EXPECT_EQ(memoLines(), (Texts{"<CM_KIV/>", "<CM_KIV/>"}));
    EXPECT_EQ(heard.calls.size(), 3u);
}

TEST_F(PanelCoreAlone, AFullMemoTellsThatItsOldestLineWent) {
    // With room for one line, the second reconnect's line replaces the first, so the memo still
    // holds a single "<CM_KIV/>".
    settings.maxLogLines = 1;
    make();
    core->reconnect();
    core->reconnect();
    EXPECT_EQ(memoLines(), Texts{"<CM_KIV/>"});
    EXPECT_EQ(heard.calls, (Texts{"log", "send failed", "log, oldest dropped", "send failed"}));
}

TEST_F(PanelCoreAlone, TheModeSwitchIsToldBeforeItsMessagesGo) {
    make();
    connectLibrary();
    // The NAME line gives the panel the instrument name that tradingSwitch carries below.
    ASSERT_TRUE(peer->sendAnswered({cmd::name("KGHM")}));
    heard.calls.clear();

    core->trading().switchMode(mode::chosen);
    // The switch is told first, then the two memo lines; the memo holds its newest line first, so
    // the mode line that was logged first sits at index 1.
    EXPECT_EQ(heard.calls, (Texts{"mode 2", "log", "log"}));
    EXPECT_EQ(memoLines()[1], protocol::msg::tradingMode(mode::chosen));
    EXPECT_EQ(memoLines()[0], protocol::msg::tradingSwitch(-1, "KGHM"));
    // The message itself reaches the library after the listener and the memo have heard of it.
    ASSERT_TRUE(peer->waitForMessage("<CM_TR_S"));
}

TEST_F(PanelCoreAlone, CancelAllSpacesItsCancelsOnItsOwnWithoutAWindow) {
    make();
    connectLibrary();
    // A1 has status 1, A2 status 2 with everything filled, and A3 status 4.
    ASSERT_TRUE(peer->sendAnswered({protocol::orderCommandText(reportedOrder("A1", 1)),
                                    protocol::orderCommandText(reportedOrder("A2", 2)),
                                    protocol::orderCommandText(reportedOrder("A3", 4))}));
    heard.calls.clear();

    OrderBoxActions& actions = core->orderActions();
    actions.cancelAllOrders();
    // The action disables itself as soon as it starts and enables itself again only once its
    // spaced cancels have gone, so the test waits for that rather than for a fixed time.
    EXPECT_FALSE(actions.cancelAllEnabled());
    ASSERT_TRUE(peer->waitUntil([&] { return actions.cancelAllEnabled(); }));
    // the executed order is not cancelled
    const Texts messages = peer->messages();
    EXPECT_EQ(Texts(messages.end() - 2, messages.end()),
              (Texts{protocol::msg::cancel("A1"), protocol::msg::cancel("A3")}));
    // The menus are told once when the cancelling starts and once when it ends, with one memo line
    // for each cancel between them.
    EXPECT_EQ(heard.calls, (Texts{"order menus", "log", "log", "order menus"}));
}

TEST_F(PanelCoreAlone, TheLibrarysCloseEndsThePanel) {
    make();
    connectLibrary();
    EXPECT_FALSE(core->libraryGone());
    peer->close();
    // The core learns of the close through its event loop, so the test polls until libraryGone
    // turns true.
    ASSERT_TRUE(peer->waitUntil([&] { return core->libraryGone(); }));
    EXPECT_EQ(memoLines()[0], "Odłączony");
}

TEST_F(PanelCoreAlone, ItsCreationReadsTodaysOrdersIntoTheListAndTheBoxLastFirst) {
    std::vector<protocol::zelvoOrder> orders;
    for (const char* id : {"A1", "A2", "A3"}) {
        protocol::zelvoOrder o =
            protocol::makeNewOrder({"KGHM", "00-22", 1, 10, 0.0f, 0.0f, kToday, 93000, 0}, 2, kToday);
        o.setText(protocol::orderBit::ordId, id);
        orders.push_back(o);
    }
    // The file is written before make(), because the core reads today's orders from the working
    // folder while it is being constructed.
    std::ofstream(zelvo::test::workDir() / protocol::kOrderFileName, std::ios::binary)
        << protocol::formatOrderFile(kToday, 3, orders, {});
    make();
    ASSERT_EQ(core->state().orders.count(), 3u);
    const std::vector<OrderBox::Item>& items = core->state().orderBox.items();
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t item = 0; item < items.size(); ++item) {
        // the texts come with the orders' ORDER lines
        EXPECT_TRUE(items[item].text.empty());
        // The box lists the last order first: item 0 holds A3 (orders[2]) and item 2 holds A1
        // (orders[0]).
        EXPECT_EQ(core->state().orders.at(items[item].order).ordId, orders[2 - item].ordId);
    }
    // Reading orders from the file selects nothing, unlike an ORDER line, whose new item is
    // selected.
    EXPECT_EQ(core->state().orderBox.selected(), -1);
}

TEST_F(PanelCoreAlone, ItsCreationMovesTheLogWhenAWeekHasPassed) {
    {
        platform::IniFile file(kSettingsFile);
        file.writeInt("DATA", "DelLog", 1);
        file.writeInt("DATA", "logsDate", dayNumber({2026, 12, 7}));
    }
    // A log file has to exist for the move to be observable: afterwards it is gone, a copy under
    // kLogCopyName exists, and logsDate has become the clock's day.
    std::ofstream(zelvo::test::workDir() / kLogFileName, std::ios::binary) << "log\r\n";
    make();
    EXPECT_FALSE(std::filesystem::exists(zelvo::test::workDir() / kLogFileName));
    EXPECT_TRUE(std::filesystem::exists(zelvo::test::workDir() / kLogCopyName));
    EXPECT_EQ(platform::IniFile(kSettingsFile).readInt("DATA", "logsDate", 0), dayNumber({2026, 12, 14}));
}

}  // namespace
}  // namespace zelvo::panel
