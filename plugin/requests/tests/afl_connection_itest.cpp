// kivConnection against tradeapp-sim over loopback: the link state, and a reconnect that logs
// out and in again and leaves the next kivInit to run its start path.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "plugin/requests/state_check.h"
#include "plugin/testing/fixml_test_util.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/standin_support.h"
#include "standins/tradeapp/simulator.h"

using namespace zelvo;
using namespace std::chrono_literals;
using test::waitUntil;

namespace {

// Built before the library's module object and gone after it, so the session's threads stop
// while the simulator still answers.
struct Simulator {
    tradeapp::TradeAppSimulator sim{test::quietSim()};
};

class AflConnection : public ::testing::Test, protected Simulator, public test::AflFixture {
protected:
    AflConnection() : AflFixture("connection") {}
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.lastError();
        plugin.currentDate = 20261214;
    }
    bool waitForKiv(const std::string& line) {
        return waitUntil([&] {
            auto all = plugin.panel.pendingCommands();
            return std::find(all.begin(), all.end(), line) != all.end();
        });
    }
    // The UserReq types the simulator received, in order ("1" login, "2" logout).
    std::string userRequests() const {
        std::string types;
        for (const auto& r : sim.requests()) {
            const auto at = r.text.find("UserReqTyp=\"");
            if (at != std::string::npos) types += r.text[at + 12];
        }
        return types;
    }
};

}  // namespace

TEST_F(AflConnection, WithoutReconnectOnlyTheLinkState) {
    for (float reconnect : {0.0f, 0.9f, -1.0f}) {
        SCOPED_TRACE(reconnect);
        plugin.lastError.set(-5);
        EXPECT_EQ(number(afl::kivConnection, {reconnect}), kiv::kDisconnected);
        EXPECT_EQ(plugin.lastError.get(), 0);
    }
    ASSERT_EQ(plugin.session.login(), 0);
    ASSERT_TRUE(waitForKiv("KIV 548"));
    EXPECT_EQ(number(afl::kivConnection, {0}), 548);
    EXPECT_EQ(userRequests(), "1");

    plugin.lastError.set(-5);
    EXPECT_EQ(number(afl::kivConnection, {std::numeric_limits<float>::quiet_NaN()}), err::kBadParameter);
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    EXPECT_EQ(userRequests(), "1");
}

TEST_F(AflConnection, ReconnectLogsOutAndInAndLeavesTheStartPathToKivInit) {
    ASSERT_EQ(plugin.session.login(), 0);
    ASSERT_TRUE(waitForKiv("KIV 548"));
    plugin.initialised = true;

    plugin.lastError.set(-5);
    const float state = number(afl::kivConnection, {1.5f});
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_EQ(userRequests(), "121");
    // the new login's answer is in; the simulator's welcome may still be on its way
    EXPECT_TRUE(state == 3 || state == 4 || state == 516 || state == 548) << state;
    EXPECT_FALSE(plugin.initialised);
    EXPECT_TRUE(plugin.transport.readerRunning());
    EXPECT_TRUE(plugin.transport.guardRunning());
    EXPECT_TRUE(waitUntil([&] { return plugin.statusKIV.load() == 548; }));
    EXPECT_EQ(checkState(plugin.parts), 0);
}

TEST_F(AflConnection, ReconnectRefusedByTheApplication) {
    ASSERT_EQ(plugin.session.login(), 0);
    ASSERT_TRUE(waitForKiv("KIV 548"));
    sim.faults().setLoginRefused(true);
    EXPECT_EQ(number(afl::kivConnection, {1}), kiv::kDisconnected);
    EXPECT_EQ(plugin.lastError.get(), err::kLogin);
    EXPECT_EQ(userRequests(), "121");
    EXPECT_FALSE(plugin.transport.readerRunning());
}
