#pragma once
// What the FIXML session hands to the accounts: the Statement notifications of the trading
// application. The accounts are the one implementation; Plugin wires them.
#include <string_view>

namespace zelvo {

class AccountStatements {
public:
    // A whole Statement notification: every statement applied to its account, then the
    // positions reported once. The number of statements applied; -1 when the text does not parse.
    virtual int parseStatements(std::string_view fixml) = 0;

protected:
    ~AccountStatements() = default;
};

}  // namespace zelvo
