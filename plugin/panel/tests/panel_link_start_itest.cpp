// The whole start of the panel as the start path runs it: the library starts the panel program
// from its working folder, finds its port through the registry store, connects, sends what was
// queued and acknowledges the panel's messages; then the panel dies and a new start brings up
// a new one.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/panel/panel_parts.h"
#include "plugin/testing/standin_support.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::readWholeFile;
using test::waitUntil;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30s;  // bound of every wait; reached only when something is broken

class PanelStartTest : public ::testing::Test {
protected:
    test::TempDir dir{"panelstart"};
    std::mutex mutex;
    std::vector<std::string> handled;
    std::atomic<int> boxes{0};
    // last: its threads end before what their handlers use goes away
    test::PanelParts parts{dir.path(), nullptr};  // real time: a real program starts

    void SetUp() override {
        test::installFakePanel(dir.path(), "--send-after-connect\n<CM_TR_A TRADING=1/>\n");
        parts.panel.setMessageHandler([this](std::string_view m) {
            std::lock_guard lock(mutex);
            handled.emplace_back(m);
        });
        parts.setMessageBoxHandler([this](std::string_view, std::string_view) { ++boxes; });
    }

    // The texts the panels recorded, in order, without the acknowledgements.
    std::vector<std::string> recorded(std::size_t* oks = nullptr) {
        std::vector<std::string> texts;
        std::size_t okCount = 0;
        for (auto& text : test::recordedTexts(dir.path())) {
            if (text == "OK")
                ++okCount;
            else
                texts.push_back(std::move(text));
        }
        if (oks) *oks = okCount;
        return texts;
    }

    std::vector<std::string> messages() {
        std::lock_guard lock(mutex);
        return handled;
    }

    pid_t panelPid() { return static_cast<pid_t>(std::stol(readWholeFile(dir.path() / "panel.pid"))); }
};

}  // namespace

TEST_F(PanelStartTest, StartsFindsConnectsSendsAndAcknowledges) {
    const std::vector<std::string> queued = {"ACTIONS 0", "NAME KGHM", "KIV 2"};
    for (const auto& line : queued) parts.panel.queueCommand(line);

    ASSERT_EQ(parts.panel.startPanel(), 0);
    EXPECT_EQ(parts.lastError.get(), 0);
    EXPECT_TRUE(parts.panel.receiverRunning());

    std::size_t oks = 0;
    ASSERT_TRUE(waitUntil([&] { return recorded(&oks).size() == 3 && oks == 3; }, kLimit))
        << readWholeFile(dir.path() / "record.txt");
    EXPECT_EQ(recorded(), queued);
    EXPECT_EQ(messages(), (std::vector<std::string>{"<CM_ACTIONS CNT=8/>",
                                                   "<CM_SETUP LOG=2 TIMEOUT=0/>",
                                                   "<CM_TR_A TRADING=1/>"}));
    EXPECT_TRUE(parts.panel.panelConnected());
    EXPECT_EQ(parts.panel.probePanel(), 0);
    const std::string log = readWholeFile(dir.path() / "KivAmi.log");
    EXPECT_NE(log.find("Port interfejsu " + std::to_string(parts.panel.panelPort())),
              std::string::npos);

    parts.panel.queueCommand("NAME PKO");
    ASSERT_TRUE(waitUntil([&] { return recorded().size() == 4; }, kLimit));
    EXPECT_EQ(recorded().back(), "NAME PKO");
}

TEST_F(PanelStartTest, PanelDiesProbeStopsOrdersAndANewStartBringsANewPanel) {
    ASSERT_EQ(parts.panel.startPanel(), 0);
    std::size_t oks = 0;
    ASSERT_TRUE(waitUntil([&] { return recorded(&oks).empty() && oks == 3; }, kLimit));
    const pid_t first = panelPid();
    ASSERT_EQ(::kill(first, SIGKILL), 0);

    ASSERT_TRUE(waitUntil([&] { return !parts.panel.receiverRunning(); }, kLimit));
    EXPECT_FALSE(parts.panel.socketOpen());
    EXPECT_NE(readWholeFile(dir.path() / "KivAmi.log").find("SERVER RECEIVING FAILED 2"),
              std::string::npos);
    EXPECT_EQ(parts.panel.probePanel(), err::kPanelComm);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(parts.panel.probePanel(), err::kPanelComm);
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(parts.panel.senderRunning());

    // lines queued meanwhile wait for the next panel (the link state a session's logout queues at
    // a failed probe left aside)
    parts.panel.queueCommand("NAME CDR");
    ASSERT_EQ(parts.panel.startPanel(), 0);
    auto withoutKiv = [&] {
        auto texts = recorded();
        std::erase_if(texts, [](const std::string& t) { return t.rfind("KIV ", 0) == 0; });
        return texts;
    };
    ASSERT_TRUE(waitUntil([&] { return withoutKiv().size() == 1; }, kLimit));
    EXPECT_EQ(withoutKiv(), std::vector<std::string>{"NAME CDR"});
    EXPECT_NE(panelPid(), first);
    ASSERT_TRUE(waitUntil([&] { return parts.panel.senderRunning(); }, kLimit));
    EXPECT_EQ(parts.panel.probePanel(), 0);
    EXPECT_EQ(boxes, 1);
}
