#pragma once
// The texts of the subscription requests sent on the synchronous port: trading-session states
// (TrdgSesStatReq) and market data (MktDataReq), each inside
// <FIXML v="5.0" r="20080317" s="20080314">.
#include <cstdint>
#include <string>
#include <vector>

namespace zelvo {

// Subscribes to the trading-session states of every instrument.
std::string sessionStatesRequest(std::int32_t reqId);
// Cancels every market-data subscription.
std::string cancelMarketDataRequest(std::int32_t reqId);
// Subscribes the tickers, one Instrmt each in the given order. Ticker texts are escaped.
std::string subscribeTickersRequest(std::int32_t reqId, const std::vector<std::string>& tickers);

}  // namespace zelvo
