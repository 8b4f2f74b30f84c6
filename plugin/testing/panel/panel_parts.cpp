/*
 * Wires the panel link's callbacks for tests; all of them do nothing except the warning box, which
 * goes to a handler a test may set.
 */
#include "plugin/testing/panel/panel_parts.h"

#include <utility>

namespace zelvo::test {

PanelParts::PanelParts(std::filesystem::path workDir, platform::Clock* clock)
    : ModuleState(std::move(workDir), clock) {
    panel.wire({
        .logout = [] {},
        .showMessage =
            [this](std::string_view caption, std::string_view text) {
                MessageBoxHandler handler;
                {
                    std::lock_guard lock(messageBoxMutex_);
                    // The handler is copied under the lock and called outside it, so a handler
                    // that itself calls setMessageBoxHandler does not deadlock.
                    handler = messageBox_;
                }
                if (handler) handler(caption, text);
            },
        .connected = [] {},
        .messages = [](std::string_view) {},
    });
}

PanelParts::~PanelParts() {
    panel.killPanelThreads();
    panel.discardQueue();
}

void PanelParts::setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(messageBoxMutex_);
    messageBox_ = std::move(handler);
}

}  // namespace zelvo::test
