// The real control panel under the real library: the library starts kivTarvisor64 from its working
// folder, finds its port, connects and logs the panel's settings; once the library is released the
// panel ends by itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/ini_file.h"
#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::scenario {
namespace {

// The process running this program file, found by its executable; nothing when there is none.
std::optional<pid_t> processOf(const fs::path& program) {
    std::error_code ec;
    const fs::path wanted = fs::canonical(program, ec);
    if (ec) return std::nullopt;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code linkError;
        if (fs::read_symlink(entry.path() / "exe", linkError) == wanted) return std::stoi(name);
    }
    return std::nullopt;
}

// The built panel copied into the working folder, where the library starts it; a formula's kivInit
// under the library starts it and `whileRunning` runs while both are up. Once the library is
// released, the panel must end by itself.
void withRealPanel(const std::function<void(FormulaHost&)>& whileRunning) {
    const fs::path program = test::workDir() / "kivTarvisor64";
    fs::copy_file(test::builtProgram("kivTarvisor64"), program, fs::copy_options::overwrite_existing);
    auto app = startTradeApp({{"KGHM", 155.0}});

    std::optional<pid_t> panel;
    {
        FormulaHost host;
        host.chart(chartOf("KGHM"));
        EXPECT_EQ(host.number("kivInit()"), 0);
        whileRunning(host);
        panel = processOf(program);
        ASSERT_TRUE(panel.has_value());
        EXPECT_FALSE(processEnded(*panel));
    }
    // released: the connection closed, and the panel closes itself
    EXPECT_TRUE(waitUntil([&] { return processEnded(*panel); }));
}

TEST(RealPanel, TheLibraryStartsThePanelConnectsAndThePanelEndsWithTheLibrary) {
    withRealPanel([](FormulaHost& host) {
        // the panel's settings arrive on the connection and the library logs them
        // the two messages may come in separate receives: each is waited for
        ASSERT_TRUE(waitUntil([] { return countOf(readWorkFile("KivAmi.log"), "<CM_ACTIONS CNT=8/>") > 0; }));
        EXPECT_TRUE(waitUntil([] { return countOf(readWorkFile("KivAmi.log"), "<CM_SETUP LOG=1 TIMEOUT=0/>") > 0; }));
        EXPECT_TRUE(host.waitForLinkState(kiv::kLoggedIn));
    });
}

TEST(RealPanel, TheLibraryGetsTheRateAndLogLevelKeptInThePanelsSettingsFile) {
    platform::IniFile settings("zelvoAB64.ini");
    ASSERT_TRUE(settings.writeInt("DATA", "Operations", 20));
    ASSERT_TRUE(settings.writeInt("DATA", "Logs", 1));
    withRealPanel([](FormulaHost&) {
        ASSERT_TRUE(waitUntil([] { return countOf(readWorkFile("KivAmi.log"), "<CM_SETUP LOG=2 TIMEOUT=0/>") > 0; }));
        EXPECT_GT(countOf(readWorkFile("KivAmi.log"), "<CM_ACTIONS CNT=20/>"), 0u);
        EXPECT_EQ(countOf(readWorkFile("KivAmi.log"), "<CM_ACTIONS CNT=8/>"), 0u);
    });
}

}  // namespace
}  // namespace zelvo::scenario
