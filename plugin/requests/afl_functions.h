/*
 * Declares the formula functions, all with the one signature that fits the Handler pointer type:
 * each takes the library's shared Parts and the call's arguments and returns an AflResult, either
 * a number or a text. Parts is only forward-declared, since every handler takes it by reference.
 */
#pragma once
// The 29 AFL functions, each a handler over the parts of the library. The function table turns
// the host's records into these calls.
#include "plugin/host/afl_call.h"

namespace zelvo {
struct Parts;
}

namespace zelvo::afl {

using Handler = AflResult (*)(Parts&, const AflArgs&);

// kivInit runs the start path that logs in and sets the initialised flag; later calls only
// register the chart's ticker.
AflResult kivInit(Parts&, const AflArgs&);
AflResult kivMode(Parts&, const AflArgs&);
AflResult kivBuy(Parts&, const AflArgs&);
AflResult kivBuyPEG(Parts&, const AflArgs&);
AflResult kivSell(Parts&, const AflArgs&);
AflResult kivSellPEG(Parts&, const AflArgs&);
AflResult kivModify(Parts&, const AflArgs&);
AflResult kivCancel(Parts&, const AflArgs&);
AflResult kivOnlyReverse(Parts&, const AflArgs&);
AflResult kivSetInterval(Parts&, const AflArgs&);
AflResult kivCash(Parts&, const AflArgs&);
AflResult kivFreeDeposit(Parts&, const AflArgs&);
AflResult kivPositions(Parts&, const AflArgs&);
AflResult kivBlockedPositions(Parts&, const AflArgs&);
AflResult kivPositionsAcc(Parts&, const AflArgs&);
AflResult kivBlockedPositionsAcc(Parts&, const AflArgs&);
AflResult kivGetStat(Parts&, const AflArgs&);
// kivGetStat returns the status stored in the order book, while kivAskStat asks the trading
// application.
AflResult kivAskStat(Parts&, const AflArgs&);
AflResult kivAddTicker(Parts&, const AflArgs&);
AflResult kivGetError(Parts&, const AflArgs&);
AflResult kivErrorDescription(Parts&, const AflArgs&);
AflResult kivSetChartID(Parts&, const AflArgs&);
AflResult kivGetSecurity(Parts&, const AflArgs&);
AflResult kivConnection(Parts&, const AflArgs&);
AflResult kivSessionStat(Parts&, const AflArgs&);
AflResult kivVersion(Parts&, const AflArgs&);
AflResult kivFIXML(Parts&, const AflArgs&);
AflResult kivSetTrading(Parts&, const AflArgs&);
AflResult kivSetSecurity(Parts&, const AflArgs&);

}  // namespace zelvo::afl
