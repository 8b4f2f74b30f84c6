#pragma once
// Account statements of the trading application, the derivatives prefixes, ACC and TCK lines.

namespace zelvo {

class Plugin;

class Accounts {
public:
    explicit Accounts(Plugin& plugin) : plugin_(plugin) {}

private:
    [[maybe_unused]] Plugin& plugin_;
};

}  // namespace zelvo
