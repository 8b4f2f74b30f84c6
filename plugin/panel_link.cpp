/*
 * Keeps the panel's outgoing command queue. Each text is logged while queueMutex_ is held, so the
 * log shows lines in the order they were queued.
 */
#include "plugin/panel_link.h"

#include "plugin/plugin.h"

namespace zelvo {

void PanelLink::queueCommand(std::string text) {
    std::lock_guard lock(queueMutex_);
    plugin_.log.write(text);
    queue_.push_back(std::move(text));
}

std::vector<std::string> PanelLink::pendingCommands() const {
    std::lock_guard lock(queueMutex_);
    return {queue_.begin(), queue_.end()};
}

}  // namespace zelvo
