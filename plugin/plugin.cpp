#include "plugin/plugin.h"

#include <cstdio>

#include "plugin/requests/panel_messages.h"

namespace zelvo {

Plugin::Plugin(PluginConfig config)
    : ModuleState(std::move(config.workDir), config.clock), book(*this, log, panel, securities, config.orderFileOps) {
    // the panel link's calls back into the module: what the rest of the library does when the
    // panel is found gone, connects, or sends a message
    panel.wire({
        .logout = [this] { session.logout(); },
        .showMessage = [this](std::string_view caption, std::string_view text) { showMessage(caption, text); },
        .connected = [this] { transport.syncTimeout.store(0); },
        .messages = [this](std::string_view message) { handlePanelMessage(parts, message); },
    });
}

Plugin::~Plugin() { release(); }

int Plugin::init() {
    // Locks and the command queue live as long as this object: a second Init changes nothing
    // that another thread may hold.
    return 1;
}

int Plugin::release() {
    // the session's threads use every other part: they end first
    session.release();
    // the panel threads stop cooperatively: flag, socket shutdown, join
    panel.killPanelThreads();
    panel.discardQueue();
    session.clientFilters.clear();
    accounts.release();
    book.release();
    return 1;
}

void Plugin::setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(messageBoxMutex_);
    messageBox_ = std::move(handler);
}

void Plugin::showMessage(std::string_view caption, std::string_view text) {
    MessageBoxHandler handler;
    {
        std::lock_guard lock(messageBoxMutex_);
        handler = messageBox_;
    }
    log.write(std::string(caption) + ": " + std::string(text));
    if (handler) {
        handler(caption, text);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                 text.data());
}

}  // namespace zelvo
