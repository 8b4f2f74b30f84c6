#pragma once
// The FIXML session against a quiet trading application stand-in over loopback, with the clock in
// the test's hand, and the steps its tests take: `Parts` (built from the working folder and the
// clock) hold the session, its transport and the panel's queue of command lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/standin_support.h"
#include "standins/tradeapp/simulator.h"
#include "testsupport/temp_dir.h"

namespace zelvo::test {

template <typename Parts>
class SessionFixture : public ::testing::Test {
protected:
    TempDir dir{"fixml-session"};
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    tradeapp::TradeAppSimulator sim{quietSim()};
    Parts parts{dir.path(), &clock};
    FixmlSession& session = parts.session;
    FixmlTransport& transport = parts.transport;

    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        parts.currentDate = 20261214;
    }

    std::string log() const { return readWholeFile(dir.path() / "KivAmi.log"); }
    std::vector<std::string> lines(const std::string& prefix) const {
        return withPrefix(parts.panel.pendingCommands(), prefix);
    }
    bool waitForLine(const std::string& line) {
        return waitUntil([&] {
            auto all = parts.panel.pendingCommands();
            return std::find(all.begin(), all.end(), line) != all.end();
        });
    }
    // Logs in and waits until the simulator's welcome (statement, session report, link report)
    // has been handled.
    void loginAndSettle() {
        ASSERT_EQ(session.login(), 0);
        ASSERT_TRUE(waitForLine("KIV 548")) << ::testing::PrintToString(lines("KIV"));
    }
    // One pass of the guard: the clock moves a whole pass and the test waits for its end.
    void passGuard() {
        const auto before = session.guardPasses();
        clock.advanceMs(FixmlSession::kGuardPassMs);
        ASSERT_TRUE(waitUntil([&] { return session.guardPasses() > before; }));
    }
    std::size_t statusQuestions() const {
        std::size_t n = 0;
        for (const auto& r : sim.requests()) n += r.text.find("UserReqTyp=\"4\"") != std::string::npos;
        return n;
    }
};

}  // namespace zelvo::test
