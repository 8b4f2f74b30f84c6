#pragma once
// What the FIXML session and the subscriptions ask of the registered tickers: the tickers to
// subscribe, and where the trading-session state the trading application reports for a ticker
// goes. The instrument list (Securities) is the one implementation; Plugin wires it.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

class InstrumentList {
public:
    // The number of registered tickers.
    virtual int count() const = 0;
    // The registered tickers in registration order.
    virtual std::vector<std::string> tickers() const = 0;
    // A trading-session state reported for a valid ticker: kept in its record; a ticker met for
    // the first time is registered and its first state not kept.
    virtual void applySessionState(std::string_view ticker, int state) = 0;

protected:
    ~InstrumentList() = default;
};

}  // namespace zelvo
