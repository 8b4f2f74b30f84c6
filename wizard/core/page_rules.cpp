/*
 * Applies the wizard's page rules to a copy of its state. Each public entry stores one answer in a
 * Rules object, runs that answer's rule and returns the new pages together with the effects for
 * the window: project changed, Next enabled, focus, tabs to hide and order kinds rebuilt. Rules
 * enable dependent questions, colour invalid entries red and recompute a page's completion flag
 * through that page's check. Because rules call one another, a single change can run several of
 * them. putStoredAnswers replays a stored project, running a rule only where a value differs, and
 * rerunCompletePages reruns the rules of the pages stored as complete.
 */
#include "wizard/core/page_rules.h"

#include <algorithm>
#include <utility>

#include "wizard/core/source_check.h"

namespace zelvo::wizard {

namespace {

// One rule at work: the rules of the answers call one another as the answers lead to one another.
class Rules {
public:
    // a_ is bound to pages_.answers after pages_ has been moved in; pages_ is declared before a_,
    // so the reference points into this object's own copy.
    explicit Rules(PageState pages) : pages_(std::move(pages)), a_(pages_.answers) {}

    // Callable only on an rvalue, because it moves pages_ out; the object must not be used after
    // this call.
    RuleOutcome outcome() && { return {std::move(pages_), effects_}; }
    Answers& answers() { return a_; }

    // The rule of an answer just given.
    void chosen(ChoiceAnswer Answers::*question);
    void ticked(BoxAnswer Answers::*question);
    void typed(TextAnswer Answers::*question);
    void typedNumber(NumberAnswer Answers::*question);
    void changed() { effects_.changed = true; }

    // page 1
    void tickerChosen() { nameAnswerChosen(a_.ticker, a_.tickerName, a_.account, Focus::tickerName); }
    void tickerNameTyped() { nameTyped(a_.ticker, a_.tickerName, a_.account); }
    void accountChosen() { nameAnswerChosen(a_.account, a_.accountName, a_.signalBar, Focus::accountName); }
    void accountNameTyped() { nameTyped(a_.account, a_.accountName, a_.signalBar); }
    void signalBarChosen();
    void showSignalsTicked();
    void refreshTicked();
    bool checkGeneral();
    void recheckNames();
    // page 2
    void reverseTicked();
    void oneOrderPerBarTicked();
    void intervalChosen();
    bool checkSecurity();
    // page 3
    void positionModeChosen();
    void positionKindChosen();
    bool checkPositions();
    // page 4
    void numberTyped(NumberAnswer Answers::*question);
    void orderKindChosen();
    void referenceChosen();
    // Records whether the box was grayed at the moment it was pressed, so that activationTicked
    // can treat that click as a first answer of no.
    void activationPressed() { a_.activationPressedGrayed = a_.activation.grayed(); }
    void activationTicked();
    void activationUnitChosen();
    void pegTicked();
    bool checkOrders();

    void reset();

private:
    // A ticker or an account: the chart's or the automatic one (item 0), or one given by name.
    void nameAnswerChosen(const ChoiceAnswer& choice, TextAnswer& name, ChoiceAnswer& nextQuestion, Focus edit);
    void nameTyped(const ChoiceAnswer& choice, TextAnswer& name, ChoiceAnswer& nextQuestion);
    // Missing, a text that would break out of the string literal it is written into, or one with a
    // character the source's encoding cannot hold.
    bool nameMissing(const TextAnswer& name) const {
        return name.text.empty() || !fitsStringLiteral(name.text) || !fitsEncoding(name.text, pages_.sourceEncoding);
    }
    // A number counts only when text was typed and numberTyped did not colour it red.
    static bool numberValid(const TextAnswer& number) { return !number.text.empty() && !number.red; }
    // Every rule ends with a page check, so the last rule that runs decides Next.
    void next(bool complete) { effects_.next = complete; }
    // The edit takes the focus only when it can: a later request replaces an earlier one.
    void focus(Focus edit, const TextAnswer& answer) {
        if (answer.enabled) effects_.focus = edit;
    }
    // Keeps the lowest page requested, so a later request for a higher page cannot narrow an
    // earlier one.
    void hideTabsFrom(int page) { effects_.hideTabsFrom = std::min(effects_.hideTabsFrom, page); }
    // The page's flag; false hides the tabs from `hideFrom` on (none for kNoTabHidden).
    bool setComplete(int page, bool complete, int hideFrom) {
        pages_.complete[page] = complete ? 1 : 0;
        if (!complete) hideTabsFrom(hideFrom);
        return complete;
    }

    PageState pages_;
    Answers& a_;
    RuleEffects effects_;
};

// Page 1

void Rules::nameAnswerChosen(const ChoiceAnswer& choice, TextAnswer& name, ChoiceAnswer& nextQuestion, Focus edit) {
    changed();
    const int item = choice.item;
    // Item 0 disables the name edit and clears its red; any other item enables the edit and checks
    // its text again.
    name.enabled = item != 0;
    name.red = item != 0 && nameMissing(name);
    // Item 0 opens the next question at once and item 1 only once a name has been given; any other
    // item opens nothing here.
    if (item == 0) nextQuestion.enabled = true;
    if (item == 1) {
        if (!name.text.empty()) nextQuestion.enabled = true;
        focus(edit, name);
    }
    next(checkGeneral());
}

void Rules::nameTyped(const ChoiceAnswer& choice, TextAnswer& name, ChoiceAnswer& nextQuestion) {
    changed();
    const int item = choice.item;
    // Typing can open the next question but never closes it: clearing the name leaves the question
    // enabled, and checkGeneral then marks the page incomplete.
    if (item != 0 && !name.text.empty()) nextQuestion.enabled = true;
    // With item 0 the red flag is left as it is; nameAnswerChosen has already cleared it.
    if (item != 0) name.red = nameMissing(name);
    next(checkGeneral());
}

void Rules::signalBarChosen() {
    changed();
    // Page 1 opens its questions in a chain: the signal bar enables showSignals, and showSignals
    // enables refresh.
    a_.showSignals.enabled = true;
    next(checkGeneral());
}

void Rules::showSignalsTicked() {
    changed();
    a_.refresh.enabled = true;
    next(checkGeneral());
}

void Rules::refreshTicked() {
    // Only the seconds edit follows the tick; the page check also requires that refresh is neither
    // grayed nor disabled.
    a_.refreshSeconds.enabled = a_.refresh.checked();
    changed();
    next(checkGeneral());
}

bool Rules::checkGeneral() {
    // The page is incomplete while any choice is unmade (item -1), a named choice has empty or red
    // text, or a box is grayed or still disabled; for example, ticker item 1 with an empty name
    // keeps it incomplete.
    const bool incomplete = a_.ticker.item < 0 || (a_.ticker.item != 0 && a_.tickerName.text.empty()) ||
                            a_.tickerName.red || a_.account.item < 0 ||
                            (a_.account.item != 0 && a_.accountName.text.empty()) || a_.accountName.red ||
                            a_.signalBar.item < 0 || a_.showSignals.grayed() || !a_.showSignals.enabled ||
                            a_.refresh.grayed() || !a_.refresh.enabled;
    // An incomplete general page hides the tabs from the security page on.
    return setComplete(kGeneralPage, !incomplete, kSecurityPage);
}

void Rules::recheckNames() {
    bool recoloured = false;
    // Only names chosen by item 1 are checked again; nameMissing also depends on
    // pages_.sourceEncoding.
    for (const auto& [choice, name] :
         {std::pair{&a_.ticker, &a_.tickerName}, std::pair{&a_.account, &a_.accountName}}) {
        if (choice->item != 1) continue;
        const bool red = nameMissing(*name);
        recoloured = recoloured || red != name->red;
        name->red = red;
    }
    // checkGeneral runs only when a colour flipped, and its result is not passed to next here.
    if (recoloured) checkGeneral();
}

// Page 2

void Rules::reverseTicked() {
    changed();
    // Page 2 opens its questions in a chain as well: reverse enables oneOrderPerBar, and
    // oneOrderPerBar enables interval.
    a_.oneOrderPerBar.enabled = true;
    next(checkSecurity());
}

void Rules::oneOrderPerBarTicked() {
    changed();
    a_.interval.enabled = true;
    next(checkSecurity());
}

void Rules::intervalChosen() {
    changed();
    const int item = a_.interval.item;
    // Item -1 leaves the three interval edits as they were; otherwise only the chosen item's edit
    // is enabled, and item 0 enables none of them.
    if (item >= 0) {
        a_.standardInterval.enabled = item == 1;
        a_.intervalSeconds.enabled = item == 2;
        a_.intervalTicks.enabled = item == 3;
    }
    next(checkSecurity());
}

bool Rules::checkSecurity() {
    const bool incomplete = a_.reverse.grayed() || !a_.reverse.enabled || a_.oneOrderPerBar.grayed() ||
                            !a_.oneOrderPerBar.enabled || a_.interval.item < 0;
    // An incomplete security page hides no tab.
    return setComplete(kSecurityPage, !incomplete, kNoTabHidden);
}

// Page 3

void Rules::positionModeChosen() {
    changed();
    // The kind applies only to mode 0; with any other mode an unanswered kind does not block the
    // page.
    a_.positionKind.enabled = a_.positionMode.item == 0;
    next(checkPositions());
}

void Rules::positionKindChosen() {
    changed();
    // The count applies to kind 0 and the value to kind 1; the page check needs neither edit to be
    // filled.
    a_.positionCount.enabled = a_.positionKind.item == 0;
    a_.positionValue.enabled = a_.positionKind.item == 1;
    next(checkPositions());
}

bool Rules::checkPositions() {
    const bool incomplete = a_.positionMode.item < 0 || (a_.positionMode.item == 0 && a_.positionKind.item < 0);
    return setComplete(kPositionsPage, !incomplete, kOrdersPage);
}

// Page 4

void Rules::numberTyped(NumberAnswer Answers::*question) {
    changed();
    NumberAnswer& number = a_.*question;
    // a limit or a price of 0 would be the market order "PKC" in disguise: those two need more
    const bool needsAboveZero = question == &Answers::limitPrice || question == &Answers::otherPrice;
    // A missing value (text that did not parse) or an out-of-range value turns red: limitPrice and
    // otherPrice must be above 0 and the others at least 0, so 0 is red for a limit but accepted
    // for a deviation.
    number.red = !(number.value && (needsAboveZero ? *number.value > 0 : *number.value >= 0));
    // The rule that owns the number runs again, so that enabling and the page check follow the new
    // colour.
    if (question == &Answers::deviation || question == &Answers::limitPrice) orderKindChosen();
    if (question == &Answers::activationLimit) activationUnitChosen();
    if (question == &Answers::otherPrice) referenceChosen();
}

void Rules::orderKindChosen() {
    changed();
    const int item = a_.orderKind.item;
    a_.deviation.enabled = item == 2;
    a_.limitPrice.enabled = item == 1;
    // referenceChosen runs first and may enable activation and set next; the branches below adjust
    // that result, and the final check decides Next.
    referenceChosen();
    // Kind 0 clears both colours and opens activation; the reference question opens only when
    // activation is ticked.
    if (item == 0) {
        a_.limitPrice.red = false;
        a_.deviation.red = false;
        a_.activation.enabled = true;
        a_.reference.enabled = a_.activation.checked();
    } else if (item == 2) {
        a_.limitPrice.red = false;
        focus(Focus::deviation, a_.deviation);
        // A valid deviation opens the reference; an invalid one turns red unless PEG is ticked.
        if (numberValid(a_.deviation))
            a_.reference.enabled = true;
        else if (!a_.peg.checked())
            a_.deviation.red = true;
        if (a_.activation.grayed()) a_.activation.enabled = false;
    } else {
        a_.deviation.red = false;
        focus(Focus::limitPrice, a_.limitPrice);
        // Kind 1 opens activation once the limit price is valid, and otherwise marks the price
        // red.
        if (numberValid(a_.limitPrice))
            a_.activation.enabled = true;
        else
            a_.limitPrice.red = true;
    }
    // With PEG ticked the activation box is disabled, whatever the kind.
    if (a_.peg.checked()) a_.activation.enabled = false;
    next(checkOrders());
}

void Rules::referenceChosen() {
    changed();
    const int item = a_.reference.item;
    a_.otherPrice.enabled = item == 2;
    const bool priceGiven = a_.otherPrice.value && *a_.otherPrice.value > 0;
    // Reference item 2 needs a price above 0 and non-empty text to open activation; otherwise the
    // price turns red.
    if (item != 2) {
        a_.activation.enabled = true;
        a_.otherPrice.red = false;
    } else if (priceGiven && !a_.otherPrice.text.empty()) {
        a_.activation.enabled = true;
    } else {
        a_.otherPrice.red = true;
    }
    if (a_.peg.checked()) a_.activation.enabled = false;
    next(checkOrders());
}

void Rules::activationTicked() {
    changed();
    if (a_.activationPressedGrayed) {
        // the first click on the grayed box answers "no"; the mark is spent, so later changes
        // from the keyboard or from code are taken as they come
        a_.activationPressedGrayed = false;
        a_.activation.state = CheckState::unchecked;
    }
    const bool on = a_.activation.checked();
    a_.activationLimit.enabled = on;
    a_.activationUnit.enabled = on;
    // Unticking clears the limit's red; ticking with an empty limit marks it red at once.
    if (!on)
        a_.activationLimit.red = false;
    else if (a_.activationLimit.text.empty())
        a_.activationLimit.red = true;
    // When the reference is already open, the unit rule checks the limit again.
    if (a_.reference.enabled && on) activationUnitChosen();
    // The reference rule runs again unless the kind is 0 and activation is off; in that case only
    // otherPrice's red is cleared.
    if (a_.orderKind.item != 0)
        referenceChosen();
    else if (on)
        referenceChosen();
    else
        a_.otherPrice.red = false;
    next(checkOrders());
}

void Rules::activationUnitChosen() {
    changed();
    // With activation ticked but the reference still closed, a valid limit opens the reference,
    // while an invalid one turns red and takes the focus.
    if (a_.activation.checked() && !a_.reference.enabled) {
        if (numberValid(a_.activationLimit)) {
            a_.reference.enabled = true;
        } else {
            a_.activationLimit.red = true;
            focus(Focus::activationLimit, a_.activationLimit);
        }
    }
    next(checkOrders());
}

void Rules::pegTicked() {
    changed();
    // Toggling PEG changes which order kinds are offered, so the kind is cleared and the effects
    // ask for the list to be rebuilt.
    effects_.orderKindsRebuilt = true;
    a_.orderKind.item = -1;
    // PEG closes activation and reference; unticking it reopens only the deviation edit.
    if (a_.peg.checked()) {
        a_.activation.enabled = false;
        a_.reference.enabled = false;
    } else {
        a_.deviation.enabled = true;
    }
}

bool Rules::checkOrders() {
    const int item = a_.orderKind.item;
    const bool activation = a_.activation.checked();
    // Incomplete when there is no kind, kind 1 or 2 lacks its valid number, kind 2 or ticked
    // activation lacks a reference, reference 2 lacks a valid price, activation is grayed or
    // disabled without PEG, or ticked activation lacks a unit or has an empty or red limit. For
    // example, kind 0 with no PEG and activation enabled but unticked is complete.
    const bool incomplete =
        item < 0 || (item == 2 && !numberValid(a_.deviation)) || (item == 1 && !numberValid(a_.limitPrice)) ||
        ((item == 2 || activation) && a_.reference.item < 0) ||
        ((activation || item == 2) && a_.reference.item == 2 && !numberValid(a_.otherPrice)) ||
        (!a_.peg.checked() && (a_.activation.grayed() || !a_.activation.enabled)) ||
        (activation && (a_.activationUnit.item < 0 || a_.activationLimit.text.empty() || a_.activationLimit.red));
    return setComplete(kOrdersPage, !incomplete, kSummaryPage);
}

// Dispatch

void Rules::chosen(ChoiceAnswer Answers::*question) {
    // A question not listed here runs no rule and does not even mark the project as changed.
    if (question == &Answers::ticker) tickerChosen();
    if (question == &Answers::account) accountChosen();
    if (question == &Answers::signalBar) signalBarChosen();
    if (question == &Answers::interval) intervalChosen();
    if (question == &Answers::positionMode) positionModeChosen();
    if (question == &Answers::positionKind) positionKindChosen();
    if (question == &Answers::orderKind) orderKindChosen();
    if (question == &Answers::reference) referenceChosen();
    if (question == &Answers::activationUnit) activationUnitChosen();
}

void Rules::ticked(BoxAnswer Answers::*question) {
    // a box that opens no question only changes the project
    if (question == &Answers::comments) changed();
    if (question == &Answers::showSignals) showSignalsTicked();
    if (question == &Answers::refresh) refreshTicked();
    if (question == &Answers::reverse) reverseTicked();
    if (question == &Answers::oneOrderPerBar) oneOrderPerBarTicked();
    if (question == &Answers::activation) activationTicked();
    if (question == &Answers::peg) pegTicked();
}

// Only the two name edits have text rules.
void Rules::typed(TextAnswer Answers::*question) {
    if (question == &Answers::tickerName) tickerNameTyped();
    if (question == &Answers::accountName) accountNameTyped();
}

// Reset

void Rules::reset() {
    // the rules the reset's changes run leave nothing of their own but a modified project and
    // Next closed
    changed();
    a_.ticker.item = -1;
    a_.tickerName = {};
    a_.account.item = -1;
    a_.accountName = {};
    a_.signalBar = {-1, false};
    a_.showSignals = {};
    a_.refresh = {};
    a_.refreshSeconds.enabled = false;
    // reverse goes back to grayed rather than unticked, so checkSecurity sees the page as
    // unanswered.
    a_.reverse.state = CheckState::grayed;
    a_.oneOrderPerBar = {};
    a_.interval = {-1, false};
    a_.standardInterval.enabled = false;
    a_.intervalSeconds.enabled = false;
    a_.intervalTicks.enabled = false;
    a_.positionMode.item = -1;
    a_.positionKind = {-1, false};
    a_.positionCount.enabled = false;
    a_.positionValue.enabled = false;
    a_.orderKind.item = -1;
    a_.reference = {-1, false};
    // Each of the four numbers loses its text, value and red flag together.
    for (NumberAnswer* number : {&a_.otherPrice, &a_.limitPrice, &a_.deviation, &a_.activationLimit}) *number = {};
    a_.activation = {};
    a_.activationUnit = {-1, false};
    a_.activationPressedGrayed = false;
    // The flags are cleared directly, without the page checks, and the tabs from the general page
    // on are hidden.
    for (int page = kGeneralPage; page <= kSummaryPage; ++page) pages_.complete[page] = 0;
    hideTabsFrom(kGeneralPage);
    // the activation box grayed again is the last answer checked: its page is incomplete
    next(false);
}

}  // namespace

RuleOutcome choose(PageState pages, ChoiceAnswer Answers::*question, int item) {
    Rules rules(std::move(pages));
    (rules.answers().*question).item = item;
    rules.chosen(question);
    return std::move(rules).outcome();
}

RuleOutcome tick(PageState pages, BoxAnswer Answers::*question, CheckState state) {
    Rules rules(std::move(pages));
    (rules.answers().*question).state = state;
    rules.ticked(question);
    return std::move(rules).outcome();
}

RuleOutcome type(PageState pages, TextAnswer Answers::*question, std::string text) {
    Rules rules(std::move(pages));
    (rules.answers().*question).text = std::move(text);
    rules.typed(question);
    return std::move(rules).outcome();
}

RuleOutcome typeNumber(PageState pages, NumberAnswer Answers::*question, std::string text,
                       std::optional<double> value) {
    Rules rules(std::move(pages));
    NumberAnswer& number = rules.answers().*question;
    number.text = std::move(text);
    // An empty value stands for text that did not parse; numberTyped then colours the number red.
    number.value = value;
    rules.numberTyped(question);
    return std::move(rules).outcome();
}

RuleOutcome setCount(PageState pages, CountAnswer Answers::*question, std::int32_t value) {
    Rules rules(std::move(pages));
    (rules.answers().*question).value = value;
    // Counts have no rule of their own; they only mark the project as changed.
    rules.changed();
    return std::move(rules).outcome();
}

RuleOutcome pressActivationBox(PageState pages) {
    Rules rules(std::move(pages));
    // This only records the grayed state; the tick that follows runs the rule.
    rules.activationPressed();
    return std::move(rules).outcome();
}

RuleOutcome showOrdersPage(PageState pages) {
    Rules rules(std::move(pages));
    // Showing the orders page runs the PEG rule, which clears the order kind and asks for the
    // kinds offered to be rebuilt.
    rules.pegTicked();
    return std::move(rules).outcome();
}

RuleOutcome recheckNames(PageState pages) {
    Rules rules(std::move(pages));
    // Only the name checks run here; checkGeneral may update the page flag, but effects_.next is
    // not set.
    rules.recheckNames();
    return std::move(rules).outcome();
}

RuleOutcome resetAnswers(PageState pages) {
    Rules rules(std::move(pages));
    rules.reset();
    return std::move(rules).outcome();
}

namespace {

// An answer put in as a stored one: its rule runs only when the answer changes.
class StoredAnswers {
public:
    StoredAnswers(Rules& rules, const Answers& stored) : rules_(rules), stored_(stored) {}

    void put(ChoiceAnswer Answers::*question) {
        const int item = (stored_.*question).item;
        ChoiceAnswer& answer = rules_.answers().*question;
        // no choice clears the group without a word
        if (item < 0) {
            // Clearing runs no rule, so the dependent questions keep their state.
            answer.item = -1;
            return;
        }
        // An equal item runs nothing, so rules run only where the stored answers differ.
        if (item == answer.item) return;
        answer.item = item;
        rules_.chosen(question);
    }
    void put(BoxAnswer Answers::*question) {
        BoxAnswer& answer = rules_.answers().*question;
        if (answer.state == (stored_.*question).state) return;
        answer.state = (stored_.*question).state;
        rules_.ticked(question);
    }
    void put(TextAnswer Answers::*question) {
        TextAnswer& answer = rules_.answers().*question;
        if (answer.text == (stored_.*question).text) return;
        answer.text = (stored_.*question).text;
        rules_.typed(question);
    }
    void put(NumberAnswer Answers::*question) {
        NumberAnswer& answer = rules_.answers().*question;
        // Numbers are compared by text, so a stored value whose text is unchanged is not copied,
        // even if its parsed value differs.
        if (answer.text == (stored_.*question).text) return;
        answer.text = (stored_.*question).text;
        answer.value = (stored_.*question).value;
        rules_.numberTyped(question);
    }
    void put(CountAnswer Answers::*question) {
        CountAnswer& answer = rules_.answers().*question;
        if (answer.value == (stored_.*question).value) return;
        answer.value = (stored_.*question).value;
        rules_.changed();
    }

private:
    Rules& rules_;
    const Answers& stored_;
};

}  // namespace

RuleOutcome putStoredAnswers(PageState pages, const Answers& stored, int storedOrderKind) {
    Rules rules(std::move(pages));
    // All stored answers go through one Rules object, so their effects add up to a single outcome.
    StoredAnswers in(rules, stored);
    // the project file's order: page by page, each page's controls as they were created
    in.put(&Answers::comments);
    in.put(&Answers::ticker);
    in.put(&Answers::tickerName);
    in.put(&Answers::signalBar);
    in.put(&Answers::showSignals);
    in.put(&Answers::account);
    in.put(&Answers::accountName);
    in.put(&Answers::refresh);
    in.put(&Answers::refreshSeconds);
    in.put(&Answers::interval);
    in.put(&Answers::standardInterval);
    in.put(&Answers::intervalSeconds);
    in.put(&Answers::intervalTicks);
    in.put(&Answers::reverse);
    in.put(&Answers::oneOrderPerBar);
    in.put(&Answers::positionMode);
    in.put(&Answers::positionKind);
    in.put(&Answers::positionCount);
    in.put(&Answers::positionValue);
    // orderKind is put in before peg; if peg then differs, pegTicked clears the kind just put in,
    // and the code below restores it.
    in.put(&Answers::orderKind);
    in.put(&Answers::reference);
    in.put(&Answers::otherPrice);
    in.put(&Answers::limitPrice);
    in.put(&Answers::deviation);
    in.put(&Answers::activationLimit);
    in.put(&Answers::activation);
    in.put(&Answers::activationUnit);
    in.put(&Answers::peg);
    // a PEG box put in another state than before offered the order kinds anew and cleared the
    // stored kind, which may fit the kinds offered now
    Answers& a = rules.answers();
    // The stored kind is restored only when no kind is left and it lies below orderKindCount; for
    // example, stored kind 2 is dropped when two kinds are offered.
    if (a.orderKind.item < 0 && storedOrderKind >= 0 && storedOrderKind < orderKindCount(a)) {
        a.orderKind.item = storedOrderKind;
        rules.orderKindChosen();
    }
    return std::move(rules).outcome();
}

RuleOutcome rerunCompletePages(PageState pages, const WizardState::PageFlags& stored) {
    Rules rules(std::move(pages));
    // Only pages stored as complete have their rules rerun, in page order, which recomputes
    // enabling, colours and flags from the answers already in place.
    if (stored[kGeneralPage] != 0) {
        rules.tickerChosen();
        rules.accountChosen();
        rules.signalBarChosen();
        rules.showSignalsTicked();
    }
    if (stored[kSecurityPage] != 0) {
        rules.reverseTicked();
        rules.oneOrderPerBarTicked();
        rules.intervalChosen();
    }
    if (stored[kPositionsPage] != 0) {
        rules.positionModeChosen();
        rules.positionKindChosen();
    }
    if (stored[kOrdersPage] != 0) {
        rules.orderKindChosen();
        rules.referenceChosen();
        rules.activationUnitChosen();
        // activationTicked runs last; if the pressed-grayed mark is still set, it unticks the box
        // and clears the mark.
        rules.activationTicked();
    }
    return std::move(rules).outcome();
}

}  // namespace zelvo::wizard
