// The answers of pages 1 to 4: each handler marks the project modified, enables the next
// question and colours what is missing, then asks its page's validator whether Next may go on.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <string>
#include <utility>

#include "common/radio_group.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/source_check.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/decimal_input.h"
#include "wizard/ui/page_control.h"
#include "wizard/ui/tform1.h"

namespace zelvo::wizard::ui {

namespace {

// Page indexes as pcTab counts its tabs and as state_.pageComplete is indexed; page 0 is the start
// page that buildStartPage fills.
constexpr int kGeneralPage = 1;
constexpr int kSecurityPage = 2;
constexpr int kPositionsPage = 3;
constexpr int kOrdersPage = 4;

bool empty(const QLineEdit* edit) { return edit->text().isEmpty(); }

// Only Qt::Checked counts, so a box in Qt::PartiallyChecked reads as not checked here.
bool checked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }

}  // namespace

// The verdict depends on state_.sourceEncoding, so the same text can turn from valid to missing
// when a source with another encoding is read; recheckNamesEncoding repeats the test for that
// case.
bool TForm1::nameMissing(const QLineEdit* edit) const {
    const std::string text = edit->text().toStdString();
    return text.empty() || !fitsStringLiteral(text) || !fitsEncoding(text, state_.sourceEncoding);
}

void TForm1::recheckNamesEncoding() {
    bool changed = false;
    // Each name edit is paired with the radio group that decides whether the name is typed at all.
    for (const auto& [group, edit] : {std::pair{rgTicker, edName}, std::pair{rgAccount, edAccount}}) {
        // Only item 1 ("Zdefiniuj:") uses the typed name; item 0 and no choice (-1) leave the
        // edit's colour as it is.
        if (group->itemIndex() != 1) continue;
        const bool red = nameMissing(edit);
        // Compared before setRed, so `changed` is true only when some edit's red flag actually
        // flips, and only then does validateGeneral run.
        changed = changed || red != isRed(*edit);
        setRed(*edit, red);
    }
    if (changed) validateGeneral();
}

// Page 1

void TForm1::rgTickerClick() {
    // Page 1 unlocks its questions in a chain: rgTicker, rgAccount, rgSignals, cbShow, cbRefresh.
    // Item 0 unlocks rgAccount at once; item 1 unlocks it only once edName holds text. With no
    // item (-1) the edit is enabled and coloured as for item 1, but nothing is unlocked.
    setModified();
    const int item = rgTicker->itemIndex();
    edName->setEnabled(item != 0);
    setRed(*edName, item != 0 && nameMissing(edName));
    if (item == 0) rgAccount->setEnabled(true);
    if (item == 1) {
        if (!empty(edName)) rgAccount->setEnabled(true);
        focusOnPage(edName, kGeneralPage);
    }
    // validateGeneral also stores pageComplete[1] and hides the later tabs when the page is
    // incomplete, so it must run after the controls above have changed.
    btDalej->setEnabled(validateGeneral() != 0);
}

// rgAccount is only ever enabled here: emptying edName again leaves it enabled, and
// validateGeneral alone reports the page incomplete.
void TForm1::edNameChange() {
    setModified();
    const int item = rgTicker->itemIndex();
    if (item != 0 && !empty(edName)) rgAccount->setEnabled(true);
    if (item != 0) setRed(*edName, nameMissing(edName));
    btDalej->setEnabled(validateGeneral() != 0);
}

// The same steps as rgTickerClick one link further down the chain: the account choice unlocks
// rgSignals.
void TForm1::rgAccountClick() {
    setModified();
    const int item = rgAccount->itemIndex();
    edAccount->setEnabled(item != 0);
    setRed(*edAccount, item != 0 && nameMissing(edAccount));
    if (item == 0) rgSignals->setEnabled(true);
    if (item == 1) {
        if (!empty(edAccount)) rgSignals->setEnabled(true);
        focusOnPage(edAccount, kGeneralPage);
    }
    btDalej->setEnabled(validateGeneral() != 0);
}

void TForm1::edAccountChange() {
    setModified();
    const int item = rgAccount->itemIndex();
    if (item != 0 && !empty(edAccount)) rgSignals->setEnabled(true);
    if (item != 0) setRed(*edAccount, nameMissing(edAccount));
    btDalej->setEnabled(validateGeneral() != 0);
}

// Any choice unlocks cbShow; no value of rgSignals is checked.
void TForm1::rgSignalsClick() {
    setModified();
    cbShow->setEnabled(true);
    btDalej->setEnabled(validateGeneral() != 0);
}

// Any state change of cbShow unlocks cbRefresh.
void TForm1::cbShowClick() {
    setModified();
    cbRefresh->setEnabled(true);
    btDalej->setEnabled(validateGeneral() != 0);
}

// The refresh interval is editable only while cbRefresh is fully checked.
void TForm1::cbRefreshClick() {
    csRefresh->setEnabled(checked(cbRefresh));
    setModified();
    btDalej->setEnabled(validateGeneral() != 0);
}

// cbShow and cbRefresh are built grayed and disabled, so the page stays incomplete until each has
// been unlocked and clicked once. Example: rgTicker on item 1 with edName empty makes `incomplete`
// true, pageComplete[1] becomes 0 and the tabs from page 2 on are hidden.
int TForm1::validateGeneral() {
    const bool incomplete =
        rgTicker->itemIndex() < 0 || (rgTicker->itemIndex() != 0 && empty(edName)) || isRed(*edName) ||
        rgAccount->itemIndex() < 0 || (rgAccount->itemIndex() != 0 && empty(edAccount)) || isRed(*edAccount) ||
        rgSignals->itemIndex() < 0 || isGrayed(*cbShow) || !cbShow->isEnabled() || isGrayed(*cbRefresh) ||
        !cbRefresh->isEnabled();
    state_.pageComplete[kGeneralPage] = incomplete ? 0 : 1;
    // A complete page shows no tabs here; only an incomplete one hides the later tabs.
    if (incomplete) hideTabsFrom(kSecurityPage);
    // update() only schedules the repaint, so pcTabDrawTab draws the tabs with the flag just
    // stored.
    pcTab->tabBar()->update();
    return state_.pageComplete[kGeneralPage];
}

// Page 2

void TForm1::cbReverseClick() {
    // Page 2's chain: cbReverse, built enabled, unlocks cbOneSignal, which unlocks rgInterval.
    setModified();
    cbOneSignal->setEnabled(true);
    btDalej->setEnabled(validateSecurity() != 0);
}

void TForm1::cbOneSignalClick() {
    setModified();
    rgInterval->setEnabled(true);
    btDalej->setEnabled(validateSecurity() != 0);
}

// Item 0 takes the interval from the chart and disables all three inputs; items 1, 2 and 3 enable
// the combo, the seconds or the ticks. With no choice (-1) the inputs keep their state.
void TForm1::rgIntervalClick() {
    setModified();
    const int item = rgInterval->itemIndex();
    if (item >= 0) {
        cbIntSecs->setEnabled(item == 1);
        csIntSecs->setEnabled(item == 2);
        csIntTicks->setEnabled(item == 3);
    }
    btDalej->setEnabled(validateSecurity() != 0);
}

// Both boxes start grayed, so each must have been clicked. This validator hides no later tabs.
int TForm1::validateSecurity() {
    const bool incomplete = isGrayed(*cbReverse) || !cbReverse->isEnabled() || isGrayed(*cbOneSignal) ||
                            !cbOneSignal->isEnabled() || rgInterval->itemIndex() < 0;
    state_.pageComplete[kSecurityPage] = incomplete ? 0 : 1;
    pcTab->tabBar()->update();
    return state_.pageComplete[kSecurityPage];
}

// Page 3

void TForm1::rgHowPositionClick() {
    setModified();
    rgPositions->setEnabled(rgHowPosition->itemIndex() == 0);
    btDalej->setEnabled(validatePositions() != 0);
}

void TForm1::rgPositionsClick() {
    setModified();
    csCount->setEnabled(rgPositions->itemIndex() == 0);
    csValue->setEnabled(rgPositions->itemIndex() == 1);
    btDalej->setEnabled(validatePositions() != 0);
}

// The flag is cleared and the repaint scheduled first; the repaint happens later, so it sees the 1
// set on the complete path. Example: rgHowPosition on item 1 completes the page whatever
// rgPositions holds.
int TForm1::validatePositions() {
    state_.pageComplete[kPositionsPage] = 0;
    pcTab->tabBar()->update();
    if (rgHowPosition->itemIndex() < 0 || (rgHowPosition->itemIndex() == 0 && rgPositions->itemIndex() < 0)) {
        hideTabsFrom(kOrdersPage);
        return 0;
    }
    state_.pageComplete[kPositionsPage] = 1;
    return 1;
}

// Page 4

bool TForm1::numberValid(const QLineEdit* edit) const { return !empty(edit) && !isRed(*edit); }

// Shared by all four number edits. An edit whose text readDecimal cannot read turns red. Example:
// "0" is red in edValDev or edOtherPrice but valid in edCentDev or edLimAkt.
void TForm1::edLimAktChange(QLineEdit* edit) {
    setModified();
    const std::optional<double> value = readDecimal(edit->text());
    // a limit or a price of 0 would be the market order "PKC" in disguise: those two need more
    const bool needsAboveZero = edit == edValDev || edit == edOtherPrice;
    const bool valid = value && (needsAboveZero ? *value > 0 : *value >= 0);
    setRed(*edit, !valid);
    // Same order as numberFlags_, so index 0 is edOtherPrice, the flag rgDeviationClick reads.
    const QLineEdit* const numbers[] = {edOtherPrice, edValDev, edCentDev, edLimAkt};
    for (std::size_t i = 0; i < numberFlags_.size(); ++i)
        if (numbers[i] == edit) numberFlags_[i] = isRed(*edit) ? 0 : -1;
    // Then the handler of the question the edit belongs to runs again, so enabling, colours and
    // Next follow the new value.
    if (edit == edCentDev || edit == edValDev) rgOrdersClick();
    if (edit == edLimAkt) rgCentPktClick();
    if (edit == edOtherPrice) rgDeviationClick();
}

// Item 0 needs no deviation number; item 2 needs edCentDev; item 1, and no choice (-1), fall to
// the last branch and need edValDev.
void TForm1::rgOrdersClick() {
    setModified();
    const int item = rgOrders->itemIndex();
    edCentDev->setEnabled(item == 2);
    edValDev->setEnabled(item == 1);
    // Runs before the branches, so they and the PEG line below have the last word on cbLimAkt and
    // the red flags.
    rgDeviationClick();
    if (item == 0) {
        setRed(*edValDev, false);
        setRed(*edCentDev, false);
        cbLimAkt->setEnabled(true);
        rgDeviation->setEnabled(checked(cbLimAkt));
    } else if (item == 2) {
        setRed(*edValDev, false);
        focusOnPage(edCentDev, kOrdersPage);
        if (numberValid(edCentDev))
            rgDeviation->setEnabled(true);
        else if (!checked(cbPEG))
            setRed(*edCentDev, true);
        if (isGrayed(*cbLimAkt)) cbLimAkt->setEnabled(false);
    } else {
        setRed(*edCentDev, false);
        focusOnPage(edValDev, kOrdersPage);
        if (numberValid(edValDev))
            cbLimAkt->setEnabled(true);
        else
            setRed(*edValDev, true);
    }
    // With a PEG order cbLimAkt stays disabled whatever the branches did; validateOrders skips its
    // check then.
    if (checked(cbPEG)) cbLimAkt->setEnabled(false);
    btDalej->setEnabled(validateOrders() != 0);
}

// Item 2 ("Innego kursu:") needs edOtherPrice. numberFlags_ starts at 0, so choosing item 2 before
// edOtherPrice has been edited marks it red.
void TForm1::rgDeviationClick() {
    setModified();
    const int item = rgDeviation->itemIndex();
    edOtherPrice->setEnabled(item == 2);
    if (item != 2) {
        cbLimAkt->setEnabled(true);
        setRed(*edOtherPrice, false);
    } else if (numberFlags_[0] != 0 && !empty(edOtherPrice)) {
        cbLimAkt->setEnabled(true);
    } else {
        setRed(*edOtherPrice, true);
    }
    if (checked(cbPEG)) cbLimAkt->setEnabled(false);
    btDalej->setEnabled(validateOrders() != 0);
}

// The sign of limAktMark_ records whether the box was grayed when pressed; std::abs keeps the
// magnitude, which is never 0, so the sign always carries the mark.
void TForm1::cbLimAktMouseDown() { limAktMark_ = isGrayed(*cbLimAkt) ? -std::abs(limAktMark_) : std::abs(limAktMark_); }

void TForm1::cbLimAktClick() {
    setModified();
    if (limAktMark_ < 0) {
        // the first click on the grayed box answers "no"; the mark is spent, so later changes
        // from the keyboard or from code are taken as they come
        limAktMark_ = -limAktMark_;
        setChecked(*cbLimAkt, false);
    }
    // Unchecked clears the limit's red; checked with an empty edit marks it red. A typed but
    // unreadable value is already red from edLimAktChange.
    const bool on = checked(cbLimAkt);
    edLimAkt->setEnabled(on);
    rgCentPkt->setEnabled(on);
    if (!on)
        setRed(*edLimAkt, false);
    else if (empty(edLimAkt))
        setRed(*edLimAkt, true);
    // With rgDeviation already enabled, rgCentPktClick skips its branch and only validates again.
    if (rgDeviation->isEnabled() && on) rgCentPktClick();
    // Only a PKC order without an activation limit needs no reference price, so only then does
    // edOtherPrice lose its red without rgDeviationClick.
    if (rgOrders->itemIndex() != 0)
        rgDeviationClick();
    else if (on)
        rgDeviationClick();
    else
        setRed(*edOtherPrice, false);
    btDalej->setEnabled(validateOrders() != 0);
}

// An activation limit needs a reference price: rgDeviation is unlocked only once edLimAkt holds a
// valid number.
void TForm1::rgCentPktClick() {
    setModified();
    if (checked(cbLimAkt) && !rgDeviation->isEnabled()) {
        if (numberValid(edLimAkt)) {
            rgDeviation->setEnabled(true);
        } else {
            setRed(*edLimAkt, true);
            focusOnPage(edLimAkt, kOrdersPage);
        }
    }
    btDalej->setEnabled(validateOrders() != 0);
}

void TForm1::cbPEGClick() {
    setModified();
    if (checked(cbPEG)) {
        // Item 1 keeps its meaning in both lists, so edValDev still belongs to item 1; item 0
        // becomes "Bez limitu" in place of PKC, and the percent item goes away.
        rgOrders->setItems({QStringLiteral("Bez limitu"), QStringLiteral("Z limitem (zł/pkt.) ")});
        edCentDev->hide();
        cbLimAkt->setEnabled(false);
        rgDeviation->setEnabled(false);
        // edValDev takes the place of the hidden edCentDev at y 86; unchecking PEG moves it back
        // to 60.
        edValDev->move(edValDev->x(), 86);
    } else {
        rgOrders->setItems({QStringLiteral("PKC"), QStringLiteral("Z limitem (zł/pkt.) "),
                            QStringLiteral("Z limitem (% odchylenia) ")});
        edCentDev->show();
        edCentDev->setEnabled(true);
        edValDev->move(edValDev->x(), 60);
    }
}

// Example: item 1 with a valid edValDev and cbLimAkt answered unchecked is complete with no
// rgDeviation choice. Checking cbLimAkt then needs a deviation choice, an rgCentPkt choice and a
// valid edLimAkt, plus edOtherPrice when the choice is item 2.
int TForm1::validateOrders() {
    const int item = rgOrders->itemIndex();
    const bool limAkt = checked(cbLimAkt);
    const bool incomplete =
        item < 0 || (item == 2 && !numberValid(edCentDev)) || (item == 1 && !numberValid(edValDev)) ||
        ((item == 2 || limAkt) && rgDeviation->itemIndex() < 0) ||
        ((limAkt || item == 2) && rgDeviation->itemIndex() == 2 && !numberValid(edOtherPrice)) ||
        (!checked(cbPEG) && (isGrayed(*cbLimAkt) || !cbLimAkt->isEnabled())) ||
        (limAkt && (rgCentPkt->itemIndex() < 0 || empty(edLimAkt) || isRed(*edLimAkt)));
    state_.pageComplete[kOrdersPage] = incomplete ? 0 : 1;
    if (incomplete) hideTabsFrom(kSummaryPage);
    pcTab->tabBar()->update();
    return state_.pageComplete[kOrdersPage];
}

}  // namespace zelvo::wizard::ui
