#pragma once
// The 29 AFL functions, each a handler over the module object. The function table turns the
// host's records into these calls.
#include "plugin/host/afl_call.h"

namespace zelvo {
class Plugin;
}

namespace zelvo::afl {

using Handler = AflResult (*)(Plugin&, const AflArgs&);

AflResult kivInit(Plugin&, const AflArgs&);
AflResult kivMode(Plugin&, const AflArgs&);
AflResult kivBuy(Plugin&, const AflArgs&);
AflResult kivBuyPEG(Plugin&, const AflArgs&);
AflResult kivSell(Plugin&, const AflArgs&);
AflResult kivSellPEG(Plugin&, const AflArgs&);
AflResult kivModify(Plugin&, const AflArgs&);
AflResult kivCancel(Plugin&, const AflArgs&);
AflResult kivOnlyReverse(Plugin&, const AflArgs&);
AflResult kivSetInterval(Plugin&, const AflArgs&);
AflResult kivCash(Plugin&, const AflArgs&);
AflResult kivFreeDeposit(Plugin&, const AflArgs&);
AflResult kivPositions(Plugin&, const AflArgs&);
AflResult kivBlockedPositions(Plugin&, const AflArgs&);
AflResult kivPositionsAcc(Plugin&, const AflArgs&);
AflResult kivBlockedPositionsAcc(Plugin&, const AflArgs&);
AflResult kivGetStat(Plugin&, const AflArgs&);
AflResult kivAskStat(Plugin&, const AflArgs&);
AflResult kivAddTicker(Plugin&, const AflArgs&);
AflResult kivGetError(Plugin&, const AflArgs&);
AflResult kivErrorDescription(Plugin&, const AflArgs&);
AflResult kivSetChartID(Plugin&, const AflArgs&);
AflResult kivGetSecurity(Plugin&, const AflArgs&);
AflResult kivConnection(Plugin&, const AflArgs&);
AflResult kivSessionStat(Plugin&, const AflArgs&);
AflResult kivVersion(Plugin&, const AflArgs&);
AflResult kivFIXML(Plugin&, const AflArgs&);
AflResult kivSetTrading(Plugin&, const AflArgs&);
AflResult kivSetSecurity(Plugin&, const AflArgs&);

}  // namespace zelvo::afl
