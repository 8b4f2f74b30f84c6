#pragma once
// Login, logout, the link state and the notifications of the trading application.
#include <string_view>

namespace zelvo {

class Plugin;

class FixmlSession {
public:
    explicit FixmlSession(Plugin& plugin) : plugin_(plugin) {}

    // Logs out of the trading application and ends the session's threads: 0, -3 or -5.
    int logout();

    // Applies a link-state event to statusKIV (1, 2, 4, 16, 32, 256, 512, 1024; other codes
    // change nothing), logs it when it is news and queues "KIV <state>" for the panel. Each
    // event is one step under the state lock, so the KIV lines follow the order of the changes.
    void setStatus(int event);

    // Handles one message of the trading application (a notification, or a login or logout
    // answer).
    void dispatchFixml(std::string_view text);

private:
    Plugin& plugin_;
};

}  // namespace zelvo
