#pragma once
// The library's side of the link to the control panel: the queue of outgoing command lines.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace zelvo {

class Plugin;

class PanelLink {
public:
    explicit PanelLink(Plugin& plugin) : plugin_(plugin) {}

    // Appends a command text (without line end) for the panel and logs it (level 0).
    void queueCommand(std::string text);
    // The texts still waiting, oldest first.
    std::vector<std::string> pendingCommands() const;

private:
    Plugin& plugin_;
    mutable std::mutex queueMutex_;  // lock 5: the command queue
    std::deque<std::string> queue_;
};

}  // namespace zelvo
