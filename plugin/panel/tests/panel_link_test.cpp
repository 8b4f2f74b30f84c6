// The panel link's pieces that need no panel: text list, ticker case, pacing, the registry
// handshake values, a failed start, and the probe before any connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/clock.h"
#include "platform/registry.h"
#include "plugin/orders/ticker.h"
#include "plugin/plugin.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/text_list.h"
#include "protocol/panel_registry.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::readWholeFile;

namespace {

TextList listOf(std::initializer_list<const char*> texts) {
    TextList list;
    for (const char* t : texts) list.appendText(t);
    return list;
}

}  // namespace

TEST(TextListTest, RemoveKeepsOrderAndIgnoresPositionsOutside) {
    TextList list = listOf({"a", "b", "c"});
    for (std::ptrdiff_t outside : {std::ptrdiff_t{-1}, std::ptrdiff_t{3}, std::ptrdiff_t{4}}) {
        SCOPED_TRACE(outside);
        list.removeText(outside);
        EXPECT_EQ(list.texts(), (std::vector<std::string>{"a", "b", "c"}));
    }
    list.removeText(1);
    EXPECT_EQ(list.texts(), (std::vector<std::string>{"a", "c"}));
    list.removeText(1);
    list.removeText(0);
    EXPECT_TRUE(list.empty());
    list.removeText(0);  // empty list: nothing to remove
    EXPECT_EQ(list.count(), 0u);
}

TEST(TextListTest, OwnsCopiesAndClears) {
    TextList list;
    {
        std::string source = "FILTER";
        list.appendText(source);
        source[0] = 'x';
    }
    EXPECT_EQ(list.at(0), "FILTER");
    list.appendText("");
    EXPECT_EQ(list.count(), 2u);
    list.clearTexts();
    EXPECT_EQ(list.count(), 0u);
}

TEST(UpperTickerTest, Cases) {
    const std::string thirty = "abcdefghijklmnopqrstuvwxyzabcd";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"kghm", "KGHM"},
        {"Pkn-Orlen_1", "PKN-ORLEN_1"},
        {"", ""},
        {"żubr", "żUBR"},  // only ASCII letters change
        {thirty, "ABCDEFGHIJKLMNOPQRSTUVWXYZABC"},
        {thirty.substr(0, 29), "ABCDEFGHIJKLMNOPQRSTUVWXYZABC"},
        // the 29-byte limit never cuts a two-byte character: it is left out whole
        {std::string(28, 'a') + "ż", std::string(28, 'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(upperTicker(c.in), c.out);
    }
}

class PacingTest : public ::testing::Test {
protected:
    test::TempDir dir{"pacing"};
    platform::ManualClock clock{1000};
    Plugin plugin{PluginConfig{dir.path(), &clock}};

    // Paces one action and gives how long it waited.
    std::uint32_t pace() {
        const std::uint32_t before = clock.tickMs();
        plugin.panel.paceActions();
        return clock.tickMs() - before;
    }
};

TEST_F(PacingTest, FirstActionNeverWaitsThenDefaultSpacing) {
    EXPECT_DOUBLE_EQ(plugin.panel.actionInterval(), 1250.0);
    EXPECT_EQ(pace(), 0u);
    const std::uint32_t waited = pace();
    EXPECT_GE(waited, 1250u);
    EXPECT_LE(waited, 1251u);
}

TEST_F(PacingTest, WaitsOnlyForWhatIsLeft) {
    pace();
    clock.advanceMs(1000);
    const std::uint32_t waited = pace();
    EXPECT_GE(waited, 250u);
    EXPECT_LE(waited, 251u);
    clock.advanceMs(1251);
    EXPECT_EQ(pace(), 0u);
}

TEST_F(PacingTest, PanelRateSetsTheInterval) {
    plugin.panel.setActionInterval(10000.0 / 20);  // CM_ACTIONS CNT=20
    pace();
    const std::uint32_t waited = pace();
    EXPECT_GE(waited, 500u);
    EXPECT_LE(waited, 501u);
}

TEST(PacingWrapTest, TickCounterWrapDoesNotMatter) {
    test::TempDir dir{"pacing"};
    platform::ManualClock clock{0xFFFFFF00u};  // wraps 256 ms from now
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    plugin.panel.paceActions();
    clock.advanceMs(1000);
    const std::uint32_t before = clock.tickMs();
    plugin.panel.paceActions();
    const std::uint32_t waited = clock.tickMs() - before;
    EXPECT_GE(waited, 250u);
    EXPECT_LE(waited, 251u);
}

class PanelRegistryTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelreg"};
    platform::ManualClock clock{1000};
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    platform::Registry registry;
    std::string log() { return readWholeFile(dir.path() / "KivAmi.log"); }
};

TEST_F(PanelRegistryTest, ReadyAndPortAsThePanelLeavesThem) {
    // no key at all
    EXPECT_EQ(plugin.panel.readPanelPort(), err::kPanelPorts);
    EXPECT_EQ(plugin.lastError.get(), err::kPanelPorts);
    EXPECT_NE(log().find("Błąd odczytu danych portów Interfejsu"), std::string::npos);

    // a stale panel's values, then the reset before a start
    registry.setDword(protocol::kPanelSettingsKey, "Port", 4321);
    registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
    EXPECT_EQ(plugin.panel.readPanelPort(), 1);
    EXPECT_EQ(plugin.panel.resetReady(), 0);
    EXPECT_EQ(registry.getDword(protocol::kPanelSettingsKey, "ready"), 0u);
    EXPECT_EQ(registry.getDword(protocol::kPanelSettingsKey, "Port"), 4321u);  // never ours
    EXPECT_EQ(plugin.panel.readPanelPort(), 0);

    // the new panel: Port first, then ready
    registry.setDword(protocol::kPanelSettingsKey, "Port", 5555);
    EXPECT_EQ(plugin.panel.readPanelPort(), 0);
    EXPECT_EQ(plugin.panel.panelPort(), 5555u);
    registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
    EXPECT_EQ(plugin.panel.readPanelPort(), 1);
    EXPECT_NE(log().find("Port interfejsu 5555"), std::string::npos);
}

TEST_F(PanelRegistryTest, ResetOnAStoreThatCannotBeWritten) {
    // the store's folder is a plain file: nothing can be written there
    const auto blocked = dir.path() / "blocked";
    std::filesystem::create_directories(blocked);
    std::ofstream(blocked / "zelvo") << "not a folder";
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    ::setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
    const int reset = plugin.panel.resetReady();
    const int read = plugin.panel.readPanelPort();
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    EXPECT_EQ(reset, -2);
    EXPECT_EQ(read, err::kPanelPorts);
}

TEST_F(PanelRegistryTest, WaitGivesUpAfterTwoMinutesOfPolling) {
    plugin.panel.resetReady();
    const std::uint32_t start = clock.tickMs();
    EXPECT_EQ(plugin.panel.waitForPanel(), 0);
    EXPECT_EQ(clock.tickMs() - start, PanelLink::kWaitLimitMs);
    // one poll at once and one after each 100 ms
    const std::string text = log();
    std::size_t polls = 0;
    for (std::size_t at = 0; (at = text.find("Port interfejsu", at)) != std::string::npos; ++at)
        ++polls;
    EXPECT_EQ(polls, PanelLink::kWaitLimitMs / PanelLink::kWaitPollMs);
}

TEST_F(PanelRegistryTest, WaitEndsAtReady) {
    plugin.panel.resetReady();
    registry.setDword(protocol::kPanelSettingsKey, "Port", 6000);
    registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
    EXPECT_EQ(plugin.panel.waitForPanel(), 1);
    EXPECT_EQ(plugin.panel.panelPort(), 6000u);
}

TEST(PanelStartTest, MissingProgramIsReportedAndStartsNoReceiver) {
    test::TempDir dir{"nopanel"};
    platform::ManualClock clock{1000};
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    EXPECT_EQ(plugin.panel.startPanel(), err::kPanelStart);
    EXPECT_EQ(plugin.lastError.get(), err::kPanelStart);
    EXPECT_FALSE(plugin.panel.receiverRunning());
    EXPECT_NE(readWholeFile(dir.path() / "KivAmi.log").find("Nie można uruchomić Interfejsu"),
              std::string::npos);
    // the reset before the start happened all the same
    platform::Registry registry;
    EXPECT_EQ(registry.getDword(protocol::kPanelSettingsKey, "ready"), 0u);
}

TEST(PanelProbeTest, BeforeAnyConnectionOrdersGoOn) {
    test::TempDir dir{"probe"};
    platform::ManualClock clock{1000};
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    int boxes = 0;
    plugin.setMessageBoxHandler([&](std::string_view, std::string_view) { ++boxes; });
    EXPECT_EQ(plugin.panel.probePanel(), 0);
    EXPECT_EQ(plugin.panel.probePanel(), 0);
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(plugin.panel.panelConnected());
}

TEST(PanelQueueTest, SndLineAndItsLogText) {
    test::TempDir dir{"snd"};
    platform::ManualClock clock{1000};
    Plugin plugin{PluginConfig{dir.path(), &clock}};
    plugin.panel.sendSnd(1024, "Nie anulowano zlecenia");
    plugin.panel.sendSnd(-14, "");
    const auto queued = plugin.panel.pendingCommands();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0], "SND 1024");
    // the text goes to the panel's log only (level 2), after the SND line
    EXPECT_EQ(queued[1].rfind("LOG ", 0), 0u);
    EXPECT_NE(queued[1].find("Nie anulowano zlecenia"), std::string::npos);
    EXPECT_EQ(queued[2], "SND -14");
}
