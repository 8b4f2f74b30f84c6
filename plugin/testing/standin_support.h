#pragma once
// The stand-ins as the library's tests start them: a quiet trading application simulator and
// the fake panel program in a work folder, with the command texts it recorded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plugin/plugin.h"
#include "standins/tradeapp/simulator.h"

namespace zelvo::test {

// The simulator without heartbeats (a test pushes one when it wants one).
tradeapp::SimConfig quietSim(std::uint32_t reportDelayMs = tradeapp::SimConfig{}.reportDelayMs);

// Logs `plugin` in through the synchronous port with the stand-in's login; true when the port
// answered and the stand-in accepted it.
bool logInDirectly(Plugin& plugin);

// Puts the fake panel program in `dir` under the panel's program name, recording to "record.txt"
// and "panel.pid"; `moreArgs` (one a line, each ending in a newline) go after those.
void installFakePanel(const std::filesystem::path& dir, const std::string& moreArgs = {});

// The command texts the fake panel recorded in `dir`, in order.
std::vector<std::string> recordedTexts(const std::filesystem::path& dir);

}  // namespace zelvo::test
