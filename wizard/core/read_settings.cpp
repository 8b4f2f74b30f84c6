#include "wizard/core/read_settings.h"

namespace zelvo::wizard {

AflSettings readSettings(const ControlsSnapshot& c) {
    AflSettings s;
    s.withComments = c.cbComments.checked() ? 1 : 0;
    s.tickerMode = c.rgTicker;
    s.tickerText = c.rgTicker == 0 ? std::string() : c.edName;
    s.accountMode = c.rgAccount;
    s.accountText = c.rgAccount == 0 ? std::string() : c.edAccount;
    s.signalBar = c.rgSignals;
    s.showSignals = c.cbShow.checkedAndEnabled() ? 1 : 0;
    s.refreshOn = c.cbRefresh.checkedAndEnabled() ? 1 : 0;
    s.refreshSeconds = c.csRefresh;
    s.reverseOnly = c.cbReverse.checkedAndEnabled() ? 1 : 0;
    s.oneOrderPerBar = c.cbOneSignal.checkedAndEnabled() ? 1 : 0;
    s.intervalKind = c.rgInterval;
    s.intervalValue = intervalValueFor(c.rgInterval, c.cbIntSecs, c.csIntSecs, c.csIntTicks);
    s.positionMode = c.rgHowPosition;
    s.positionKind = c.rgPositions;
    s.positionCount = c.csCount;
    s.positionValue = static_cast<double>(c.csValue);
    s.orderKind = c.rgOrders;
    s.limitValue = c.rgOrders == 1 ? c.edValDev : c.edCentDev;
    s.referenceKind = c.rgDeviation;
    s.otherPrice = c.rgDeviation == 2 ? c.edOtherPrice : 0.0;
    // No unit chosen (-1) gives mode 0.
    s.activationMode = c.cbLimAkt.checkedAndEnabled() ? c.rgCentPkt + 1 : 0;
    s.activationValue = s.activationMode > 0 ? c.edLimAkt : 0.0;
    if (c.cbPEG.checked()) {
        s.activationMode = 0;
        s.pegOrders = 1;
    } else {
        s.pegOrders = 0;
    }
    return s;
}

}  // namespace zelvo::wizard
