#pragma once
// Today's orders, their file, and the ORDER and ACTIONS lines for the panel.

namespace zelvo {

class Plugin;

class OrderBook {
public:
    explicit OrderBook(Plugin& plugin) : plugin_(plugin) {}

    // Saves "orders_list.txt" when the order list exists: the number of orders written, 0 when
    // nothing was written. Takes the state lock (callers may already hold it).
    int save();

private:
    Plugin& plugin_;
};

}  // namespace zelvo
