#pragma once
// Login, logout, the link state and the notifications of the trading application.

namespace zelvo {

class Plugin;

class FixmlSession {
public:
    explicit FixmlSession(Plugin& plugin) : plugin_(plugin) {}

    // Logs out of the trading application and ends the session's threads: 0, -3 or -5.
    int logout();

private:
    [[maybe_unused]] Plugin& plugin_;
};

}  // namespace zelvo
