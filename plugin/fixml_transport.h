#pragma once
// The framed FIXML exchanges with the trading application and its notification reader.

namespace zelvo {

class Plugin;

class FixmlTransport {
public:
    explicit FixmlTransport(Plugin& plugin) : plugin_(plugin) {}

private:
    [[maybe_unused]] Plugin& plugin_;
};

}  // namespace zelvo
