// The panel link's pieces that need no panel: the registry handshake values, a failed start,
// and the probe before any connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/clock.h"
#include "platform/registry.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/panel/panel_parts.h"
#include "protocol/panel_registry.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::readWholeFile;

// The fixture gives each test its own temp folder, a manual clock starting at 1000 ms, and panel
// parts built on both. The registry handle writes the values a panel would leave. log() rereads
// the whole log file, so each find sees every entry written so far.
class PanelRegistryTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelreg"};
    platform::ManualClock clock{1000};
    test::PanelParts parts{dir.path(), &clock};
    platform::Registry registry;
    std::string log() { return readWholeFile(dir.path() / "KivAmi.log"); }
};

// readPanelPort returns err::kPanelPorts when the key is missing, 1 when ready is set, and 0 when
// ready is cleared. A failed read also sets lastError and writes a log entry.
TEST_F(PanelRegistryTest, ReadyAndPortAsThePanelLeavesThem) {
    // no key at all
    EXPECT_EQ(parts.panel.readPanelPort(), err::kPanelPorts);
    EXPECT_EQ(parts.lastError.get(), err::kPanelPorts);
    EXPECT_NE(log().find("Błąd odczytu danych portów Interfejsu"), std::string::npos);

    // a stale panel's values, then the reset before a start
    registry.setDword(protocol::kPanelSettingsKey, "Port", 4321);
    registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
    // A stale panel's ready=1 already reads as ready, which is why resetReady must run before a
    // start.
    EXPECT_EQ(parts.panel.readPanelPort(), 1);
    EXPECT_EQ(parts.panel.resetReady(), 0);
    EXPECT_EQ(registry.getDword(protocol::kPanelSettingsKey, "ready"), 0u);
    // The reset clears only ready; the old Port stays in the store.
    EXPECT_EQ(registry.getDword(protocol::kPanelSettingsKey, "Port"), 4321u);  // never ours
    EXPECT_EQ(parts.panel.readPanelPort(), 0);

    // the new panel: Port first, then ready
    registry.setDword(protocol::kPanelSettingsKey, "Port", 5555);
    // Port without ready still gives 0, but the link has already taken the port, 5555.
    EXPECT_EQ(parts.panel.readPanelPort(), 0);
    EXPECT_EQ(parts.panel.panelPort(), 5555u);
    registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
    EXPECT_EQ(parts.panel.readPanelPort(), 1);
    EXPECT_NE(log().find("Port interfejsu 5555"), std::string::npos);
}

TEST_F(PanelRegistryTest, ResetOnAStoreThatCannotBeWritten) {
    // the store's folder is a plain file: nothing can be written there
    const auto blocked = dir.path() / "blocked";
    std::filesystem::create_directories(blocked);
    std::ofstream(blocked / "zelvo") << "not a folder";
    // The variable is saved so it can be restored right after the two calls; later tests then use
    // the real store again.
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    ::setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
    const int reset = parts.panel.resetReady();
    const int read = parts.panel.readPanelPort();
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    // The reset reports a write failure as -2, while the read reports its own kPanelPorts.
    EXPECT_EQ(reset, -2);
    EXPECT_EQ(read, err::kPanelPorts);
}

// ready is cleared and never set, so waitForPanel returns 0. The manual clock advances by exactly
// kWaitLimitMs. Each poll is counted as one "Port interfejsu" log entry.
TEST_F(PanelRegistryTest, WaitGivesUpAfterTwoMinutesOfPolling) {
    parts.panel.resetReady();
    const std::uint32_t start = clock.tickMs();
    EXPECT_EQ(parts.panel.waitForPanel(), 0);
    EXPECT_EQ(clock.tickMs() - start, PanelLink::kWaitLimitMs);
    // one poll at once and one after each 100 ms
    const std::string text = log();
    std::size_t polls = 0;
    // The ++at steps past each match, so the next find cannot return the same position again.
    for (std::size_t at = 0; (at = text.find("Port interfejsu", at)) != std::string::npos; ++at)
        ++polls;
    EXPECT_EQ(polls, PanelLink::kWaitLimitMs / PanelLink::kWaitPollMs);
}

TEST_F(PanelRegistryTest, WaitEndsAtReady) {
    parts.panel.resetReady();
    registry.setDword(protocol::kPanelSettingsKey, "Port", 6000);
    registry.setDword(protocol::kPanelSettingsKey, "ready", 1);
    // ready is already set, so the wait returns 1 and records the port from the store.
    EXPECT_EQ(parts.panel.waitForPanel(), 1);
    EXPECT_EQ(parts.panel.panelPort(), 6000u);
}

// The fresh folder holds no panel program, so the start fails with kPanelStart. No receiver thread
// is left running.
TEST(PanelStartTest, MissingProgramIsReportedAndStartsNoReceiver) {
    test::TempDir dir{"nopanel"};
    platform::ManualClock clock{1000};
    test::PanelParts parts{dir.path(), &clock};
    EXPECT_EQ(parts.panel.startPanel(), err::kPanelStart);
    EXPECT_EQ(parts.lastError.get(), err::kPanelStart);
    EXPECT_FALSE(parts.panel.receiverRunning());
    EXPECT_NE(readWholeFile(dir.path() / "KivAmi.log").find("Nie można uruchomić Interfejsu"),
              std::string::npos);
    // the reset before the start happened all the same
    platform::Registry registry;
    // ready reads 0 even though the start failed, which proves the reset ran before the start.
    EXPECT_EQ(registry.getDword(protocol::kPanelSettingsKey, "ready"), 0u);
}

TEST(PanelProbeTest, BeforeAnyConnectionOrdersGoOn) {
    test::TempDir dir{"probe"};
    platform::ManualClock clock{1000};
    test::PanelParts parts{dir.path(), &clock};
    int boxes = 0;
    parts.setMessageBoxHandler([&](std::string_view, std::string_view) { ++boxes; });
    // Before any connection, the probe returns 0 and shows no message box. After a panel has died,
    // it returns kPanelComm with one box.
    EXPECT_EQ(parts.panel.probePanel(), 0);
    EXPECT_EQ(parts.panel.probePanel(), 0);
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(parts.panel.panelConnected());
}

TEST(PanelQueueTest, SndLineAndItsLogText) {
    test::TempDir dir{"snd"};
    platform::ManualClock clock{1000};
    test::PanelParts parts{dir.path(), &clock};
    // sendSnd queues "SND <code>" and, for a non-empty text, a LOG line after it. The empty text
    // adds nothing, so two calls give three lines.
    parts.panel.sendSnd(1024, "Nie anulowano zlecenia");
    parts.panel.sendSnd(-14, "");
    const auto queued = parts.panel.pendingCommands();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0], "SND 1024");
    // the text goes to the panel's log only (level 2), after the SND line
    EXPECT_EQ(queued[1].rfind("LOG ", 0), 0u);
    EXPECT_NE(queued[1].find("Nie anulowano zlecenia"), std::string::npos);
    EXPECT_EQ(queued[2], "SND -14");
}
