// kivInit with the panel program (the fake panel in the working folder) and tradeapp-sim, in
// real time: the panel comes up, receives what the start queued, and a later start path with the
// panel's receiver still there starts no second panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/testing/fake_site.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/standin_support.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using test::waitUntil;

namespace {

class KivInitPanelTest : public ::testing::Test {
protected:
    test::TempDir dir{"kivinit-panel"};
    tradeapp::TradeAppSimulator sim{test::quietSim(10)};
    Plugin plugin{PluginConfig{dir.path(), nullptr}};  // real time: a real program starts

    void SetUp() override {
        test::installFakePanel(dir.path(), "--commands\ncommands.txt\n");
        site().reset();
        site().answerType = zelvo::abi::kAflText;
        site().answerText = "kghm";  // Name() of the chart
        plugin.host.set(site().interface());
        ASSERT_TRUE(sim.start()) << sim.lastError();
    }
    void TearDown() override {
        plugin.release();
        site().reset();
    }

    static test::FakeSite& site() { return test::FakeSite::instance(); }
    float init() { return afl::kivInit(plugin.parts, AflArgs(nullptr, 0)).asNumber(); }

    // The command texts the panel recorded, in order.
    std::vector<std::string> recorded() const { return test::recordedTexts(dir.path()); }
    std::size_t recordedCount(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& t : recorded()) n += t == text;
        return n;
    }
    std::size_t logins() const {
        std::size_t n = 0;
        for (const auto& r : sim.requests()) n += r.text.find("UserReqTyp=\"1\"") != std::string::npos;
        return n;
    }
    std::string panelPid() const { return test::readWholeFile(dir.path() / "panel.pid"); }
    // The panel programs running in the working folder. A start of the panel returns once the
    // program runs, and one nobody connects to waits a minute: right after a kivInit, every
    // panel it started is counted here.
    std::size_t panelsRunning() const {
        const std::filesystem::path program = std::filesystem::canonical(test::builtProgram("fake-panel"));
        const std::filesystem::path folder = std::filesystem::canonical(dir.path());
        std::size_t count = 0;
        std::error_code ec;
        for (const auto& process : std::filesystem::directory_iterator("/proc", ec)) {
            std::error_code gone;  // a process may end while it is looked at
            if (std::filesystem::read_symlink(process.path() / "exe", gone) == program &&
                std::filesystem::read_symlink(process.path() / "cwd", gone) == folder)
                ++count;
        }
        return count;
    }
};

}  // namespace

TEST_F(KivInitPanelTest, PanelReceivesTheStartAndIsStartedOnce) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_TRUE(plugin.panel.receiverRunning());
    ASSERT_TRUE(waitUntil([&] { return recordedCount("NAME KGHM") == 1; }, std::chrono::milliseconds(30000)))
        << test::readWholeFile(dir.path() / "record.txt");
    // the link state of the login reached the panel before the chart's ticker
    const auto texts = recorded();
    const auto kiv = std::find(texts.begin(), texts.end(), "KIV 3");
    const auto name = std::find(texts.begin(), texts.end(), "NAME KGHM");
    EXPECT_LT(kiv, name);
    const std::string firstPanel = panelPid();
    ASSERT_FALSE(firstPanel.empty());
    ASSERT_EQ(panelsRunning(), 1u);

    // a later call only announces the ticker again
    ASSERT_EQ(init(), 0);
    ASSERT_TRUE(waitUntil([&] { return recordedCount("NAME KGHM") == 2; }, std::chrono::milliseconds(30000)));

    // the panel asks for a reconnect: the session runs again with the flag clear, and the start
    // path that follows runs with the panel's receiver still there
    std::ofstream(dir.path() / "commands.txt") << "<CM_KIV/>\n";
    ASSERT_TRUE(waitUntil([&] { return logins() == 2 && recordedCount("OK") == 3; }, std::chrono::milliseconds(30000)));
    ASSERT_FALSE(plugin.initialised);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(logins(), 3u);
    // the simulator counts a connection once its accept has run
    ASSERT_TRUE(sim.waitForNotificationConnection(3, std::chrono::seconds(5)));
    EXPECT_TRUE(plugin.initialised);
    ASSERT_TRUE(waitUntil([&] { return recordedCount("NAME KGHM") == 3; }, std::chrono::milliseconds(30000)));
    EXPECT_EQ(panelsRunning(), 1u);
    EXPECT_EQ(panelPid(), firstPanel);
    EXPECT_EQ(plugin.panel.probePanel(), 0);
}
