// Functions whose work is still to come: they say so in the log and answer 0 or the empty
// text. Each leaves this file when it is built.
#include "plugin/afl_functions.h"
#include "plugin/plugin.h"

namespace zelvo::afl {
namespace {

AflResult notAvailable(Plugin& plugin, const char* name, bool text) {
    plugin.log.write(std::string(name) + ": not available yet");
    return text ? AflResult::text("") : AflResult::number(0);
}

}  // namespace

AflResult kivInit(Plugin& p, const AflArgs&) { return notAvailable(p, "kivInit", false); }
AflResult kivMode(Plugin& p, const AflArgs&) { return notAvailable(p, "kivMode", false); }
AflResult kivBuy(Plugin& p, const AflArgs&) { return notAvailable(p, "kivBuy", true); }
AflResult kivBuyPEG(Plugin& p, const AflArgs&) { return notAvailable(p, "kivBuyPEG", true); }
AflResult kivSell(Plugin& p, const AflArgs&) { return notAvailable(p, "kivSell", true); }
AflResult kivSellPEG(Plugin& p, const AflArgs&) { return notAvailable(p, "kivSellPEG", true); }
AflResult kivModify(Plugin& p, const AflArgs&) { return notAvailable(p, "kivModify", true); }
AflResult kivCancel(Plugin& p, const AflArgs&) { return notAvailable(p, "kivCancel", false); }
AflResult kivOnlyReverse(Plugin& p, const AflArgs&) { return notAvailable(p, "kivOnlyReverse", false); }
AflResult kivSetInterval(Plugin& p, const AflArgs&) { return notAvailable(p, "kivSetInterval", false); }
AflResult kivCash(Plugin& p, const AflArgs&) { return notAvailable(p, "kivCash", false); }
AflResult kivFreeDeposit(Plugin& p, const AflArgs&) { return notAvailable(p, "kivFreeDeposit", false); }
AflResult kivPositions(Plugin& p, const AflArgs&) { return notAvailable(p, "kivPositions", false); }
AflResult kivBlockedPositions(Plugin& p, const AflArgs&) { return notAvailable(p, "kivBlockedPositions", false); }
AflResult kivPositionsAcc(Plugin& p, const AflArgs&) { return notAvailable(p, "kivPositionsAcc", false); }
AflResult kivBlockedPositionsAcc(Plugin& p, const AflArgs&) { return notAvailable(p, "kivBlockedPositionsAcc", false); }
AflResult kivGetStat(Plugin& p, const AflArgs&) { return notAvailable(p, "kivGetStat", false); }
AflResult kivAskStat(Plugin& p, const AflArgs&) { return notAvailable(p, "kivAskStat", false); }
AflResult kivAddTicker(Plugin& p, const AflArgs&) { return notAvailable(p, "kivAddTicker", false); }
AflResult kivSetChartID(Plugin& p, const AflArgs&) { return notAvailable(p, "kivSetChartID", false); }
AflResult kivGetSecurity(Plugin& p, const AflArgs&) { return notAvailable(p, "kivGetSecurity", false); }
AflResult kivConnection(Plugin& p, const AflArgs&) { return notAvailable(p, "kivConnection", false); }
AflResult kivSessionStat(Plugin& p, const AflArgs&) { return notAvailable(p, "kivSessionStat", false); }
AflResult kivFIXML(Plugin& p, const AflArgs&) { return notAvailable(p, "kivFIXML", true); }
AflResult kivSetTrading(Plugin& p, const AflArgs&) { return notAvailable(p, "kivSetTrading", false); }
AflResult kivSetSecurity(Plugin& p, const AflArgs&) { return notAvailable(p, "kivSetSecurity", false); }

}  // namespace zelvo::afl
