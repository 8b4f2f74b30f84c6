#include "wizard/tests/golden_pairs.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace zelvo::wizard::test {

namespace {

constexpr CheckBoxSnapshot kOn{CheckState::checked, true};
constexpr CheckBoxSnapshot kOff{CheckState::unchecked, true};

// Every page answered the plainest way: chart ticker, automatic account, signal in the previous
// candle, nothing drawn or refreshed, no protections, 100 shares, PKC, no comments.
ControlsSnapshot plainest() {
    ControlsSnapshot c;
    c.cbComments = kOff;
    c.rgTicker = 0;
    c.rgAccount = 0;
    c.rgSignals = 1;
    c.cbShow = kOff;
    c.cbRefresh = kOff;
    c.cbReverse = kOff;
    c.cbOneSignal = kOff;
    c.rgInterval = 0;
    c.rgHowPosition = 0;
    c.rgPositions = 0;
    c.csCount = 100;
    c.rgOrders = 0;
    c.cbLimAkt = kOff;
    c.cbPEG = kOff;
    return c;
}

ControlsSnapshot plainestWith(const std::function<void(ControlsSnapshot&)>& change) {
    ControlsSnapshot c = plainest();
    change(c);
    return c;
}

}  // namespace

const std::vector<GoldenPair>& goldenPairs() {
    static const std::vector<GoldenPair> pairs = {
        {"minimal", plainest()},
        {"full-options", plainestWith([](ControlsSnapshot& c) {
             c.cbComments = kOn;
             c.rgTicker = 1;
             c.edName = "PKOBP";
             c.rgAccount = 1;
             c.edAccount = "00-22-123456";
             c.cbRefresh = kOn;
             c.csRefresh = 5;
             c.cbReverse = kOn;
             c.cbOneSignal = kOn;
             c.rgInterval = 1;
             c.cbIntSecs = 5;  // "15 sekund"
             c.csCount = 50;
             c.rgOrders = 1;
             c.edValDev = 12.5;
             c.rgDeviation = 1;
             c.cbLimAkt = kOn;
             c.rgCentPkt = 0;
             c.edLimAkt = 1.0;
         })},
        {"value-deviation", plainestWith([](ControlsSnapshot& c) {
             c.cbComments = kOn;
             c.rgTicker = 1;
             c.edName = "KGHM";
             c.rgSignals = 0;
             c.cbShow = kOn;
             c.cbRefresh = kOn;
             c.csRefresh = 2;
             c.rgInterval = 2;
             c.csIntSecs = 0;
             c.rgPositions = 1;
             c.csValue = 1500;
             c.rgOrders = 2;
             c.edCentDev = 1.5;
             c.rgDeviation = 0;
         })},
        {"ticks-activation", plainestWith([](ControlsSnapshot& c) {
             c.rgAccount = 1;
             c.edAccount = "00-11-987654";
             c.rgSignals = 0;
             c.cbReverse = kOn;
             c.rgInterval = 3;
             c.csIntTicks = 250;
             c.csCount = 10;
             c.rgDeviation = 2;
             c.edOtherPrice = 99.9;
             c.cbLimAkt = kOn;
             c.rgCentPkt = 1;
             c.edLimAkt = 0.5;
         })},
        {"peg", plainestWith([](ControlsSnapshot& c) {
             c.cbComments = kOn;
             c.rgTicker = 1;
             c.edName = "CDPROJEKT";
             c.cbRefresh = kOn;
             c.csRefresh = 10;
             c.cbOneSignal = kOn;
             c.rgInterval = 1;
             c.cbIntSecs = 3;  // "5 minut"
             c.rgHowPosition = 1;
             c.rgPositions = -1;
             c.rgOrders = 1;
             c.edValDev = 2500000;
             c.cbLimAkt = CheckBoxSnapshot{CheckState::grayed, false};
             c.cbPEG = kOn;
         })},
        {"no-sell", plainest()},
    };
    return pairs;
}

std::string dataPath(std::string_view fileName) { return std::string(ZELVO_WIZARD_DATA_DIR) + "/" + std::string(fileName); }

}  // namespace zelvo::wizard::test
