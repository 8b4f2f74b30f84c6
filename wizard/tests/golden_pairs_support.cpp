/*
 * Builds the fixed set of golden pairs and finds data files by name. Each pair is a data file name
 * with the page answers that should turn its source into its expected output. Every pair except
 * the two plain ones starts from plainest() and changes only the answers it needs through
 * plainestWith, so each entry reads as its differences from the plain answers. goldenPairs keeps
 * the list in a function-local static that is built on the first call and shared by every later
 * one.
 */
#include "wizard/tests/golden_pairs.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace zelvo::wizard::test {

namespace {

// Both box answers carry true as their second field; only the "peg" pair below uses a box whose
// second field is false.
constexpr BoxAnswer kOn{CheckState::checked, true};
constexpr BoxAnswer kOff{CheckState::unchecked, true};

// Every page answered the plainest way: chart ticker, automatic account, signal in the previous
// candle, nothing drawn or refreshed, no protections, 100 shares, PKC, no comments.
Answers plainest() {
    // Fields not set here, such as tickerName or limitPrice, keep the defaults of Answers until a
    // pair sets them.
    Answers c;
    c.comments = kOff;
    c.ticker.item = 0;
    c.account.item = 0;
    c.signalBar.item = 1;
    c.showSignals = kOff;
    c.refresh = kOff;
    c.reverse = kOff;
    c.oneOrderPerBar = kOff;
    c.interval.item = 0;
    c.positionMode.item = 0;
    c.positionKind.item = 0;
    c.positionCount.value = 100;
    c.orderKind.item = 0;
    c.activation = kOff;
    c.peg = kOff;
    return c;
}

// Each call starts from a fresh copy of the plain answers, so one pair's changes never reach
// another pair.
Answers plainestWith(const std::function<void(Answers&)>& change) {
    Answers c = plainest();
    change(c);
    return c;
}

}  // namespace

const std::vector<GoldenPair>& goldenPairs() {
    // "minimal" and "no-sell" carry identical answers, so any difference between their expected
    // outputs comes from their source files alone.
    static const std::vector<GoldenPair> pairs = {
        {"minimal", plainest()},
        {"full-options", plainestWith([](Answers& c) {
             c.comments = kOn;
             c.ticker.item = 1;
             c.tickerName.text = "PKOBP";
             c.account.item = 1;
             c.accountName.text = "00-22-123456";
             c.refresh = kOn;
             c.refreshSeconds.value = 5;
             c.reverse = kOn;
             c.oneOrderPerBar = kOn;
             c.interval.item = 1;
             c.standardInterval.value = 5;  // "15 sekund"
             c.positionCount.value = 50;
             c.orderKind.item = 1;
             c.limitPrice.value = 12.5;
             c.reference.item = 1;
             c.activation = kOn;
             c.activationUnit.item = 0;
             c.activationLimit.value = 1.0;
         })},
        {"value-deviation", plainestWith([](Answers& c) {
             c.comments = kOn;
             c.ticker.item = 1;
             c.tickerName.text = "KGHM";
             c.signalBar.item = 0;
             c.showSignals = kOn;
             c.refresh = kOn;
             c.refreshSeconds.value = 2;
             c.interval.item = 2;
             c.intervalSeconds.value = 0;
             c.positionKind.item = 1;
             c.positionValue.value = 1500;
             c.orderKind.item = 2;
             c.deviation.value = 1.5;
             c.reference.item = 0;
         })},
        {"ticks-activation", plainestWith([](Answers& c) {
             c.account.item = 1;
             c.accountName.text = "00-11-987654";
             c.signalBar.item = 0;
             c.reverse = kOn;
             c.interval.item = 3;
             c.intervalTicks.value = 250;
             c.positionCount.value = 10;
             c.reference.item = 2;
             c.otherPrice.value = 99.9;
             c.activation = kOn;
             c.activationUnit.item = 1;
             c.activationLimit.value = 0.5;
         })},
        {"peg", plainestWith([](Answers& c) {
             c.comments = kOn;
             c.ticker.item = 1;
             c.tickerName.text = "CDPROJEKT";
             c.refresh = kOn;
             c.refreshSeconds.value = 10;
             c.oneOrderPerBar = kOn;
             c.interval.item = 1;
             c.standardInterval.value = 3;  // "5 minut"
             c.positionMode.item = 1;
             c.positionKind.item = -1;
             c.orderKind.item = 1;
             c.limitPrice.value = 2500000;
             // This is the one box answer in the list that is neither kOn nor kOff: it is grayed,
             // with false as its second field.
             c.activation = BoxAnswer{CheckState::grayed, false};
             c.peg = kOn;
         })},
        {"no-sell", plainest()},
    };
    return pairs;
}

// Joins the compile-time data directory and the name with a '/', so "minimal.afl" becomes that
// directory followed by "/minimal.afl"; whether the file exists is not checked.
std::string dataPath(std::string_view fileName) { return std::string(ZELVO_WIZARD_DATA_DIR) + "/" + std::string(fileName); }

}  // namespace zelvo::wizard::test
