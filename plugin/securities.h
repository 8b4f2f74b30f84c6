#pragma once
// The registered tickers with their trading flags and protections, and the order checks.

namespace zelvo {

class Plugin;

class Securities {
public:
    explicit Securities(Plugin& plugin) : plugin_(plugin) {}

private:
    [[maybe_unused]] Plugin& plugin_;
};

}  // namespace zelvo
