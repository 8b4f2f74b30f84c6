#pragma once
// The scripted user: actions carried out one after another on the panel's real widgets, with
// QTest, as a person would. Each action waits, bounded, for what it needs (a row, an item, an
// enabled button); one whose time runs out is marked failed and the next one starts.
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "examples/panel-driver/driver_options.h"
#include "examples/panel-driver/view_report.h"

namespace zelvo::panel {
class PanelProgram;
}

namespace zelvo::driver {

class ScriptedUser {
public:
    ScriptedUser(panel::PanelProgram& program, std::chrono::seconds actionLimit)
        : program_(program), limit_(actionLimit) {}

    void add(Action action);
    // One try of the current action's step; called every 100 ms.
    void tick();

    const std::vector<ActionState>& states() const { return states_; }

private:
    // A step is tried on every tick until it answers true.
    using Step = std::function<bool()>;
    std::vector<Step> stepsOf(const Action& action);
    void start();

    panel::PanelProgram& program_;
    std::chrono::seconds limit_;
    std::deque<Action> queue_;
    std::vector<ActionState> states_;
    std::size_t current_ = 0;  // index into states_ of the running action
    bool running_ = false;
    std::vector<Step> steps_;
    std::size_t step_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace zelvo::driver
