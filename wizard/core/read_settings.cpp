/*
 * Turns the answers into AflSettings field by field. Chosen items pass through as their indices,
 * and boxes become 0 or 1. Texts and numbers that belong to a choice are taken only when that
 * choice selects them. The PEG box is applied last and overrides the activation mode worked out
 * before it.
 */
#include "wizard/core/read_settings.h"

namespace zelvo::wizard {

namespace {

double number(const NumberAnswer& answer) { return answer.value.value_or(0.0); }

}  // namespace

AflSettings readSettings(const Answers& a) {
    AflSettings s;
    s.withComments = a.comments.checked() ? 1 : 0;
    s.tickerMode = a.ticker.item;
    // Item 0 drops the typed name, so the setting carries an empty text whatever was typed; any
    // other item passes the text through.
    s.tickerText = a.ticker.item == 0 ? std::string() : a.tickerName.text;
    s.accountMode = a.account.item;
    s.accountText = a.account.item == 0 ? std::string() : a.accountName.text;
    s.signalBar = a.signalBar.item;
    s.showSignals = a.showSignals.checkedAndEnabled() ? 1 : 0;
    s.refreshOn = a.refresh.checkedAndEnabled() ? 1 : 0;
    s.refreshSeconds = a.refreshSeconds.value;
    s.reverseOnly = a.reverse.checkedAndEnabled() ? 1 : 0;
    s.oneOrderPerBar = a.oneOrderPerBar.checkedAndEnabled() ? 1 : 0;
    s.intervalKind = a.interval.item;
    s.intervalValue =
        intervalValueFor(a.interval.item, a.standardInterval.value, a.intervalSeconds.value, a.intervalTicks.value);
    s.positionMode = a.positionMode.item;
    s.positionKind = a.positionKind.item;
    s.positionCount = a.positionCount.value;
    s.positionValue = static_cast<double>(a.positionValue.value);
    s.orderKind = a.orderKind.item;
    // Only item 1 reads the limit price; every other item, no choice included, reads the
    // deviation.
    s.limitValue = a.orderKind.item == 1 ? number(a.limitPrice) : number(a.deviation);
    s.referenceKind = a.reference.item;
    // Only item 2 has an other price; every other reference gives 0.0.
    s.otherPrice = a.reference.item == 2 ? number(a.otherPrice) : 0.0;
    // No unit chosen (-1) gives mode 0.
    s.activationMode = a.activation.checkedAndEnabled() ? a.activationUnit.item + 1 : 0;
    // The value follows the mode, so an unchecked or disabled activation box gives 0.0 even when a
    // limit was typed.
    s.activationValue = s.activationMode > 0 ? number(a.activationLimit) : 0.0;
    // This runs after activationValue is set, so with PEG checked the mode is 0 while the value
    // keeps what the activation box gave. PEG reads checked() alone, not checkedAndEnabled().
    if (a.peg.checked()) {
        s.activationMode = 0;
        s.pegOrders = 1;
    } else {
        s.pegOrders = 0;
    }
    return s;
}

}  // namespace zelvo::wizard
