#pragma once
// What the host's chart tells the calling formula thread (ticker, interval, bar date and time, chart ID).

namespace zelvo {

class Plugin;

class ChartCalls {
public:
    explicit ChartCalls(Plugin& plugin) : plugin_(plugin) {}

private:
    [[maybe_unused]] Plugin& plugin_;
};

}  // namespace zelvo
