#pragma once
// Today's orders, their file, and the ORDER and ACTIONS lines for the panel.

namespace zelvo {

class Plugin;

class OrderBook {
public:
    explicit OrderBook(Plugin& plugin) : plugin_(plugin) {}

private:
    [[maybe_unused]] Plugin& plugin_;
};

}  // namespace zelvo
