#pragma once
// Login, logout, the link state and the notifications of the trading application.

namespace zelvo {

class Plugin;

class FixmlSession {
public:
    explicit FixmlSession(Plugin& plugin) : plugin_(plugin) {}

private:
    [[maybe_unused]] Plugin& plugin_;
};

}  // namespace zelvo
