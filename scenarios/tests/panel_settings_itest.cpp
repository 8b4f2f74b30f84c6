// The panel's settings outlive a reconnect of the session: the panel sends its log level only
// when it connects, so a reconnect and the start path after it must keep what it set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"

namespace zelvo::scenario {
namespace {

// LOG lines of the panel's log that mention `text`.
std::size_t logLinesWith(const Panel& panel, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : panel.lines("LOG")) n += line.find(text) != std::string::npos;
    return n;
}

TEST(PanelSettings, AReconnectKeepsThePanelsLogLevel) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    // at level 2 a new instrument reaches the panel's log
    ASSERT_EQ(s.host.number(R"(kivAddTicker("CDR"))"), 0);
    ASSERT_TRUE(s.panel.waitForLine("NAME CDR"));
    EXPECT_EQ(logLinesWith(s.panel, "Dodano walor  CDR"), 1u);

    // the user sets level 1 (the file only)
    const std::size_t acknowledged = s.panel.acknowledgements();
    s.panel.send("<CM_SETUP LOG=1 TIMEOUT=0/>");
    ASSERT_TRUE(waitUntil([&] { return s.panel.acknowledgements() > acknowledged; }));

    // the session is reconnected and started again; the panel stays connected
    EXPECT_NE(s.host.number("kivConnection(1)"), 0);
    ASSERT_TRUE(s.host.waitForLinkState(kiv::kLoggedIn));
    ASSERT_EQ(s.host.number("kivInit()"), 0);
    ASSERT_EQ(s.host.number(R"(kivAddTicker("PKN"))"), 0);
    ASSERT_TRUE(s.panel.waitForLine("NAME PKN"));  // queued after the log entry would have been
    EXPECT_EQ(logLinesWith(s.panel, "Dodano walor  PKN"), 0u);
    EXPECT_NE(readWorkFile("KivAmi.log").find("Dodano walor  PKN"), std::string::npos);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
