#pragma once
// The stand-ins as the library's tests start them: a quiet trading application simulator and
// the fake panel program in a work folder, with the command texts it recorded.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "standins/fakepanel/fake_panel.h"
#include "standins/tradeapp/simulator.h"

#include <gtest/gtest.h>

namespace zelvo::test {

// The simulator without heartbeats (a test pushes one when it wants one).
tradeapp::SimConfig quietSim(std::uint32_t reportDelayMs = tradeapp::kDefaultReportDelayMs);

// The simulator a test's module object trades with: quiet, on the test's clock, with the last
// prices given; the test may change `config` before start(). Stopped with the fixture.
class SimFixture {
public:
    SimFixture(platform::Clock& clock, std::uint32_t reportDelayMs,
               std::map<std::string, double> prices = {{"KGHM", 150.0}});
    ~SimFixture() { stop(); }
    SimFixture(const SimFixture&) = delete;
    SimFixture& operator=(const SimFixture&) = delete;

    // Builds and starts the simulator from `config`.
    ::testing::AssertionResult start();
    void stop() {
        if (sim_) sim_->stop();
    }
    tradeapp::TradeAppSimulator* operator->() const { return sim_.get(); }
    tradeapp::TradeAppSimulator& operator*() const { return *sim_; }

    tradeapp::SimConfig config;

private:
    std::unique_ptr<tradeapp::TradeAppSimulator> sim_;
};

// What went out on the simulator's synchronous port from request `from` on, without the guard's
// status questions: they come every 10 s of real time, so a slow run would count them too.
std::vector<std::string> syncRequestsWithoutStatusQuestions(const tradeapp::TradeAppSimulator& sim,
                                                            std::size_t from = 0);

// The fake panel in this process without the messages it sends once connected.
standins::FakePanelOptions withoutConnectMessages();

// Puts the fake panel program in `dir` under the panel's program name, recording to "record.txt"
// and "panel.pid"; `moreArgs` (one a line, each ending in a newline) go after those.
void installFakePanel(const std::filesystem::path& dir, const std::string& moreArgs = {});

// The command texts the fake panel recorded in `dir`, in order.
std::vector<std::string> recordedTexts(const std::filesystem::path& dir);

}  // namespace zelvo::test
