// The rules of pages 1 to 4 over the answers alone: what each answer opens, which typed answers
// turn red, and when a page is complete (Next opens and the page's flag is set).
#include <algorithm>
#include <functional>

#include "wizard/tests/page_user.h"

namespace zelvo::wizard::test {
namespace {

// One check of a single page. `complete` is tested against both Next and the page's flag. `red`
// lists the typed answers that must be red, and every typed answer not in it must be white.
// `enabled` and `disabled` list only the questions this case looks at.
struct Case {
    const char* what;
    std::function<void(PageUser&)> steps;
    bool complete;
    std::vector<Typed> red;
    std::vector<Question> enabled;
    std::vector<Question> disabled;
};

// A fresh user on `page` with the pages before it answered runs every case there.
void run(int page, const std::vector<Case>& cases) {
    // Each case gets its own PageUser, so answers, flags and Next from one case never leak into
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageUser user;
        // Answers the pages before `page` in their plainest way and arrives at `page`, so each
        // case starts from that page untouched.
        user.answerTo(page);
        c.steps(user);
        // `next` holds the value the last rule that spoke about Next gave it; if no step's rule
        // did, it keeps the value arrive() set from the page's flag.
        EXPECT_EQ(user.next, c.complete);
        EXPECT_EQ(user.complete(page), c.complete);
        // All six typed answers are scanned, not only the listed ones, so a case also fails when
        // some other answer is left red.
        for (std::size_t i = 0; i < std::size(kTypedAnswers); ++i) {
            const bool expectRed = std::find(c.red.begin(), c.red.end(), kTypedAnswers[i]) != c.red.end();
            EXPECT_EQ(red(user.answers(), kTypedAnswers[i]), expectRed) << "typed answer " << i;
        }
        for (std::size_t i = 0; i < c.enabled.size(); ++i) EXPECT_TRUE(enabled(user.answers(), c.enabled[i])) << i;
        for (std::size_t i = 0; i < c.disabled.size(); ++i) EXPECT_FALSE(enabled(user.answers(), c.disabled[i])) << i;
    }
}

// Page 1's cascade: the ticker and account questions open first; each "by name" choice opens its
// name field; the signal question opens the show box, which opens the refresh box, which opens its
// seconds.
TEST(PageRules, General) {
    run(kGeneralPage,
        {
            {"nothing answered", [](PageUser&) {}, false, {}, {&Answers::ticker, &Answers::account},
             {&Answers::tickerName, &Answers::accountName, &Answers::signalBar, &Answers::showSignals,
              &Answers::refresh, &Answers::refreshSeconds}},
            {"answered the plainest way", [](PageUser& u) { u.answerGeneral(); }, true, {},
             {&Answers::showSignals, &Answers::refresh},
             {&Answers::tickerName, &Answers::accountName, &Answers::refreshSeconds}},
            {"a ticker by name with no name is red",
             [](PageUser& u) {
                 u.answerGeneral();
                 // Item 1 asks for the ticker by name, so the empty name field turns red and the
                 // page falls back to incomplete.
                 u.choose(&Answers::ticker, 1);
             },
             false, {&Answers::tickerName}, {&Answers::tickerName}, {}},
            {"one letter of the name makes it white again",
             [](PageUser& u) {
                 u.answerGeneral();
                 u.choose(&Answers::ticker, 1);
                 // A single letter is enough to clear the red, and since the rest of the page was
                 // already answered, the page is complete again.
                 u.type(&Answers::tickerName, "K");
             },
             true, {}, {&Answers::tickerName, &Answers::account}, {}},
            {"the name opens the account question",
             [](PageUser& u) {
                 // There is no answerGeneral() here, so the name opens only the account question;
                 // the signal question stays closed and the page incomplete.
                 u.choose(&Answers::ticker, 1);
                 u.type(&Answers::tickerName, "KGHM");
             },
             false, {}, {&Answers::account}, {&Answers::signalBar}},
            {"the chart's ticker after a red name: white, off, and the page complete without a name",
             [](PageUser& u) {
                 u.answerGeneral();
                 u.choose(&Answers::ticker, 1);
                 // Going back to item 0 clears the red and disables the name field, and the page
                 // is complete without any name.
                 u.choose(&Answers::ticker, 0);
             },
             true, {}, {}, {&Answers::tickerName}},
            {"an account by name needs its name",
             [](PageUser& u) {
                 u.answerGeneral();
                 u.choose(&Answers::account, 1);
             },
             false, {&Answers::accountName}, {&Answers::accountName}, {}},
            {"the account's name opens the signal question",
             [](PageUser& u) {
                 // The account by name, once named, opens the signal question but not yet the show
                 // box, which waits for a signal answer.
                 u.choose(&Answers::ticker, 0);
                 u.choose(&Answers::account, 1);
                 u.type(&Answers::accountName, "00-22");
             },
             false, {}, {&Answers::signalBar}, {&Answers::showSignals}},
            {"the signal opens the show box, and that the refresh box",
             [](PageUser& u) {
                 u.choose(&Answers::ticker, 0);
                 u.choose(&Answers::account, 0);
                 // The intermediate checks show the order of the cascade: answering the signal
                 // opens the show box while the refresh box stays closed until the show box is
                 // answered.
                 u.choose(&Answers::signalBar, 0);
                 EXPECT_TRUE(u.answers().showSignals.enabled);
                 EXPECT_FALSE(u.answers().refresh.enabled);
                 u.click(&Answers::showSignals);
             },
             false, {}, {&Answers::refresh}, {&Answers::refreshSeconds}},
            {"refreshing opens its seconds",
             [](PageUser& u) {
                 u.answerGeneral();
                 // Checking refresh opens its seconds without making the page incomplete, because
                 // the seconds field is never red.
                 u.click(&Answers::refresh);
             },
             true, {}, {&Answers::refreshSeconds}, {}},
            {"a quote in the ticker would end the formula's string: red, incomplete",
             [](PageUser& u) {
                 u.answerGeneral();
                 u.choose(&Answers::ticker, 1);
                 // The typed name contains a double quote followed by more text; any such quote
                 // turns the field red, whatever follows it.
                 u.type(&Answers::tickerName, "KG\"); kivSell(\"X");
             },
             false, {&Answers::tickerName}, {}, {}},
            {"a backslash in the account: red, incomplete",
             [](PageUser& u) {
                 u.answerGeneral();
                 u.choose(&Answers::account, 1);
                 // A trailing backslash is enough to make the account name red, even though the
                 // same name without it is accepted elsewhere.
                 u.type(&Answers::accountName, "00-22\\");
             },
             false, {&Answers::accountName}, {}, {}},
            {"a line break in the ticker: red, incomplete",
             [](PageUser& u) {
                 u.answerGeneral();
                 u.choose(&Answers::ticker, 1);
                 // An embedded line break likewise makes the name red and the page incomplete.
                 u.type(&Answers::tickerName, "KG\nHM");
             },
             false, {&Answers::tickerName}, {}, {}},
        });
}

// Page 2: the reverse box opens the one-order box, and answering both opens the interval choice;
// each interval kind opens only its own field.
TEST(PageRules, Security) {
    run(kSecurityPage,
        {
            {"nothing answered", [](PageUser&) {}, false, {}, {&Answers::reverse},
             {&Answers::oneOrderPerBar, &Answers::interval}},
            {"both boxes answered open the interval",
             [](PageUser& u) {
                 // Both boxes are checked, which opens the interval, but the page stays incomplete
                 // until an interval is chosen; the three interval fields all stay closed.
                 u.click(&Answers::reverse);
                 u.click(&Answers::oneOrderPerBar);
             },
             false, {}, {&Answers::oneOrderPerBar, &Answers::interval},
             {&Answers::standardInterval, &Answers::intervalSeconds, &Answers::intervalTicks}},
            {"a standard interval opens its list",
             [](PageUser& u) {
                 u.answerSecurity();
                 // Interval item 1 is the standard list, item 2 is seconds and item 3 is ticks;
                 // each case checks that only the matching field is enabled.
                 u.choose(&Answers::interval, 1);
             },
             true, {}, {&Answers::standardInterval}, {&Answers::intervalSeconds, &Answers::intervalTicks}},
            {"seconds",
             [](PageUser& u) {
                 u.answerSecurity();
                 u.choose(&Answers::interval, 2);
             },
             true, {}, {&Answers::intervalSeconds}, {&Answers::standardInterval, &Answers::intervalTicks}},
            {"ticks",
             [](PageUser& u) {
                 u.answerSecurity();
                 u.choose(&Answers::interval, 3);
             },
             true, {}, {&Answers::intervalTicks}, {&Answers::standardInterval, &Answers::intervalSeconds}},
        });
}

// Page 3: a fixed target (mode 0) needs a kind, shares (kind 0) open the count and money (kind 1)
// opens the value; mode 1 leaves the size to the system and closes the kind.
TEST(PageRules, Positions) {
    run(kPositionsPage,
        {
            {"nothing answered", [](PageUser&) {}, false, {}, {&Answers::positionMode},
             {&Answers::positionKind, &Answers::positionCount, &Answers::positionValue}},
            {"a fixed target needs its kind", [](PageUser& u) { u.choose(&Answers::positionMode, 0); }, false, {},
             {&Answers::positionKind}, {&Answers::positionCount, &Answers::positionValue}},
            {"shares",
             [](PageUser& u) {
                 u.choose(&Answers::positionMode, 0);
                 u.choose(&Answers::positionKind, 0);
             },
             true, {}, {&Answers::positionCount}, {&Answers::positionValue}},
            {"money",
             [](PageUser& u) {
                 u.choose(&Answers::positionMode, 0);
                 u.choose(&Answers::positionKind, 1);
             },
             true, {}, {&Answers::positionValue}, {&Answers::positionCount}},
            {"left to the system", [](PageUser& u) { u.choose(&Answers::positionMode, 1); }, true, {}, {},
             {&Answers::positionKind}},
        });
}

// Page 4: order kind 0 is PKC, 1 a fixed limit and 2 a deviation from a reference price. The
// activation box, grayed until first answered, must be answered unless PEG is on.
TEST(PageRules, Orders) {
    run(kOrdersPage,
        {
            {"nothing answered", [](PageUser&) {}, false, {}, {&Answers::orderKind, &Answers::peg},
             {&Answers::reference, &Answers::limitPrice, &Answers::activation, &Answers::activationUnit,
              &Answers::activationLimit}},
            {"PKC with no activation limit", [](PageUser& u) { u.answerOrders(); }, true, {}, {&Answers::activation},
             {&Answers::reference, &Answers::activationLimit, &Answers::activationUnit}},
            {"a fixed limit needs its number", [](PageUser& u) { u.choose(&Answers::orderKind, 1); }, false,
             {&Answers::limitPrice}, {&Answers::limitPrice}, {&Answers::deviation, &Answers::reference}},
            {"one and a half is a limit",
             [](PageUser& u) {
                 // type() receives both the text and the number the locale reads from it, so "1,5"
                 // arrives as 1.5. The activation click is still needed before the page counts as
                 // complete.
                 u.choose(&Answers::orderKind, 1);
                 u.type(&Answers::limitPrice, "1,5", 1.5);
                 u.click(&Answers::activation);
             },
             true, {}, {&Answers::activation}, {}},
            {"minus one is no limit",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 1);
                 // A negative limit is red even though it parses as a number.
                 u.type(&Answers::limitPrice, "-1", -1.0);
             },
             false, {&Answers::limitPrice}, {}, {}},
            {"a text that is no number is no limit",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 1);
                 // std::nullopt stands for text the locale cannot read as a number, which is red.
                 u.type(&Answers::limitPrice, "dużo", std::nullopt);
             },
             false, {&Answers::limitPrice}, {}, {}},
            {"an emptied limit is red again",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 1);
                 u.type(&Answers::limitPrice, "12", 12.0);
                 // Emptying the field after a valid 12 passes std::nullopt, and the red comes
                 // back.
                 u.type(&Answers::limitPrice, "", std::nullopt);
             },
             false, {&Answers::limitPrice}, {}, {}},
            {"a limit of 0 would be PKC: red",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 1);
                 // Zero is rejected for a fixed limit even with the activation box answered, so
                 // the page stays incomplete.
                 u.type(&Answers::limitPrice, "0", 0.0);
                 u.click(&Answers::activation);
             },
             false, {&Answers::limitPrice}, {}, {}},
            {"a deviation of 0 is a deviation",
             [](PageUser& u) {
                 // Unlike a limit, a deviation of 0 is accepted; reference item 1 plus an answered
                 // activation box complete the page.
                 u.choose(&Answers::orderKind, 2);
                 u.type(&Answers::deviation, "0", 0.0);
                 u.choose(&Answers::reference, 1);
                 u.click(&Answers::activation);
             },
             true, {}, {&Answers::reference, &Answers::activation}, {&Answers::limitPrice, &Answers::activationLimit}},
            {"a negative deviation is none",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 2);
                 // A negative deviation is red, and the reference question stays closed until the
                 // deviation is valid.
                 u.type(&Answers::deviation, "-0,5", -0.5);
             },
             false, {&Answers::deviation}, {}, {&Answers::reference}},
            {"a deviation waits for the activation answer",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 2);
                 u.type(&Answers::deviation, "0", 0.0);
                 // Deviation and reference are both valid, but with the activation box still
                 // grayed the page cannot complete.
                 u.choose(&Answers::reference, 1);
             },
             false, {}, {&Answers::activation}, {}},
            {"the first click on the grayed activation box answers no",
             [](PageUser& u) {
                 // click() presses the box and then ticks it toward checked because the box is
                 // grayed; the rule turns that first tick into "unchecked", which counts as an
                 // answer and completes PKC.
                 u.choose(&Answers::orderKind, 0);
                 u.click(&Answers::activation);
                 EXPECT_EQ(u.answers().activation.state, CheckState::unchecked);
             },
             true, {}, {}, {&Answers::activationLimit, &Answers::activationUnit}},
            {"the second checks it and asks for the unit and the limit",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 0);
                 u.click(&Answers::activation);
                 // The second click is an ordinary toggle to checked; this opens the unit and the
                 // limit, and the empty limit turns red.
                 u.click(&Answers::activation);
             },
             false, {&Answers::activationLimit}, {&Answers::activationLimit, &Answers::activationUnit}, {}},
            {"an activation limit of 0 in percent from the last trade",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 0);
                 u.click(&Answers::activation);
                 u.click(&Answers::activation);
                 // An activation limit of 0 is accepted, unlike a fixed limit of 0; unit 0 and
                 // reference 1 finish the page.
                 u.type(&Answers::activationLimit, "0", 0.0);
                 u.choose(&Answers::activationUnit, 0);
                 u.choose(&Answers::reference, 1);
             },
             true, {}, {&Answers::reference}, {}},
            {"after the first click the box toggles without the mouse too",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 0);
                 u.click(&Answers::activation);
                 // The tick runs without a press; because the box is no longer grayed, it toggles
                 // straight to checked.
                 u.run(tick(u.pages, &Answers::activation, CheckState::checked));
                 EXPECT_EQ(u.answers().activation.state, CheckState::checked);
             },
             false, {&Answers::activationLimit}, {&Answers::activationLimit, &Answers::activationUnit}, {}},
            {"a press on the grayed box that led to no click spends itself on the next change",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 0);
                 // The press marks the grayed box without a click. The next tick toward checked is
                 // used up as the "no" answer and leaves the box unchecked; only the following
                 // tick checks it.
                 u.run(pressActivationBox(u.pages));
                 u.run(tick(u.pages, &Answers::activation, CheckState::checked));
                 EXPECT_EQ(u.answers().activation.state, CheckState::unchecked);
                 u.run(tick(u.pages, &Answers::activation, CheckState::checked));
                 EXPECT_EQ(u.answers().activation.state, CheckState::checked);
             },
             false, {&Answers::activationLimit}, {&Answers::activationUnit}, {}},
            {"a deviation from another price waits for that price",
             [](PageUser& u) {
                 // Reference item 2 means another price, which opens its field, and the field is
                 // red while still empty.
                 u.choose(&Answers::orderKind, 2);
                 u.type(&Answers::deviation, "1,5", 1.5);
                 u.choose(&Answers::reference, 2);
             },
             false, {&Answers::otherPrice}, {&Answers::otherPrice}, {}},
            {"another price of 0 is no price",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 2);
                 u.type(&Answers::deviation, "1,5", 1.5);
                 u.choose(&Answers::reference, 2);
                 // A price of 0 stays red, so the page does not complete.
                 u.type(&Answers::otherPrice, "0", 0.0);
             },
             false, {&Answers::otherPrice}, {}, {}},
            {"another price above 0 completes the page",
             [](PageUser& u) {
                 u.choose(&Answers::orderKind, 2);
                 u.type(&Answers::deviation, "1,5", 1.5);
                 u.choose(&Answers::reference, 2);
                 // A price above 0, here 99.9, together with the activation answer completes the
                 // page.
                 u.type(&Answers::otherPrice, "99,9", 99.9);
                 u.click(&Answers::activation);
             },
             true, {}, {&Answers::activation}, {}},
            {"PEG offers two kinds and needs no activation answer",
             [](PageUser& u) {
                 // Turning PEG on rebuilds the order kinds down to two; kind 1 needs its limit,
                 // and 2500000 is accepted. The activation box stays grayed, closed and unneeded,
                 // so the page completes without it.
                 u.click(&Answers::peg);
                 EXPECT_TRUE(u.last.orderKindsRebuilt);
                 EXPECT_EQ(orderKindCount(u.answers()), 2);
                 u.choose(&Answers::orderKind, 1);
                 u.type(&Answers::limitPrice, "2500000", 2500000.0);
                 EXPECT_EQ(u.answers().activation.state, CheckState::grayed);
             },
             true, {}, {&Answers::limitPrice}, {&Answers::activation, &Answers::reference}},
            {"PEG off again brings the three kinds back, none chosen",
             [](PageUser& u) {
                 // Turning PEG on, choosing kind 0 and turning PEG off again rebuilds three kinds
                 // with none chosen.
                 u.click(&Answers::peg);
                 u.choose(&Answers::orderKind, 0);
                 u.click(&Answers::peg);
                 EXPECT_TRUE(u.last.orderKindsRebuilt);
                 EXPECT_EQ(orderKindCount(u.answers()), 3);
                 EXPECT_EQ(u.answers().orderKind.item, -1);
             },
             // the page's flag stays as the last check left it
             true, {}, {&Answers::deviation}, {}},
        });
}

// What an answer asks of the window beside its answers.
TEST(PageRules, EveryAnswerChangesTheProjectAndAPageLeftIncompleteHidesTheTabsAfterIt) {
    // Pages 1 and 2 are answered and page 3 is showing, so page 1 starts out complete.
    PageUser user;
    user.answerTo(kPositionsPage);
    ASSERT_TRUE(user.complete(kGeneralPage));
    // A count change marks the project changed but leaves `next` empty, so Next stays as it was.
    // The value 9 is stored even though the refresh box is unchecked.
    user.run(setCount(user.pages, &Answers::refreshSeconds, 9));
    EXPECT_TRUE(user.last.changed);
    EXPECT_FALSE(user.last.next);
    EXPECT_EQ(user.answers().refreshSeconds.value, 9);

    // a ticker by name, none typed yet: page 1 incomplete, the tabs from page 2 on hidden
    user.choose(&Answers::ticker, 1);
    // Switching the ticker to "by name" with no name makes page 1 incomplete; the rule asks to
    // hide tabs from page 2 on and moves the focus to the name field.
    EXPECT_TRUE(user.last.changed);
    EXPECT_EQ(user.last.hideTabsFrom, kSecurityPage);
    EXPECT_FALSE(user.complete(kGeneralPage));
    EXPECT_EQ(user.last.focus, Focus::tickerName);

    // page 3 left incomplete hides from page 4, page 4 from the summary; page 2 hides nothing
    PageUser positions;
    positions.answerTo(kPositionsPage);
    // With a fixed target and no kind chosen, page 3 is incomplete, and the hiding starts at the
    // orders page.
    positions.choose(&Answers::positionMode, 0);
    EXPECT_EQ(positions.last.hideTabsFrom, kOrdersPage);
    PageUser security;
    security.answerTo(kSecurityPage);
    // Only reverse is checked, so page 2 is incomplete, yet its rule asks to hide no tab.
    security.click(&Answers::reverse);
    EXPECT_FALSE(security.complete(kSecurityPage));
    EXPECT_EQ(security.last.hideTabsFrom, kNoTabHidden);
    PageUser orders;
    orders.answerTo(kOrdersPage);
    // Choosing a fixed limit with no price hides from the summary on and puts the focus on the
    // limit field.
    orders.choose(&Answers::orderKind, 1);
    EXPECT_EQ(orders.last.hideTabsFrom, kSummaryPage);
    EXPECT_EQ(orders.last.focus, Focus::limitPrice);

    // the press on a box only marks it
    const RuleOutcome pressed = pressActivationBox(orders.pages);
    EXPECT_FALSE(pressed.effects.changed);
    EXPECT_FALSE(pressed.effects.next);
}

// The orders page offers its kinds anew each time it shows: the kind chosen before is gone.
TEST(PageRules, ShowingTheOrdersPageClearsTheOrderKind) {
    PageUser user;
    user.answerTo(kOrdersPage);
    user.answerOrders();
    ASSERT_TRUE(user.complete(kOrdersPage));
    // Showing the page again rebuilds the kinds and clears the chosen one to -1, which counts as a
    // change to the project.
    const RuleOutcome shown = showOrdersPage(user.pages);
    EXPECT_TRUE(shown.effects.orderKindsRebuilt);
    EXPECT_TRUE(shown.effects.changed);
    EXPECT_EQ(shown.pages.answers.orderKind.item, -1);
    // nothing is checked again: the flag stays
    EXPECT_FALSE(shown.effects.next);
    EXPECT_EQ(shown.pages.complete[kOrdersPage], 1);
}

TEST(PageRules, ResetPutsEveryAnswerBackAndLeavesTheRestAlone) {
    PageUser user;
    // Answers every page away from its reset state, with page 5 showing; checking PEG then leaves
    // activation checked, so the reset below has to gray it again.
    user.answerAllPages();
    user.clickTo(&Answers::peg, CheckState::checked);
    ASSERT_EQ(user.answers().activation.state, CheckState::checked);
    // a press on the grayed box that led to no click is forgotten too
    user.pages.answers.activationPressedGrayed = true;

    // Resets the fully answered state in one call; the tests below read the returned pages, not
    // `user.pages`.
    const RuleOutcome reset = resetAnswers(user.pages);
    const Answers& a = reset.pages.answers;
    // Every choice question goes back to item -1, meaning none chosen.
    for (const ChoiceAnswer Answers::*choice :
         {&Answers::ticker, &Answers::account, &Answers::signalBar, &Answers::interval, &Answers::positionMode,
          &Answers::positionKind, &Answers::orderKind, &Answers::reference, &Answers::activationUnit})
        EXPECT_EQ((a.*choice).item, -1);
    // Every box listed here is grayed again; the comment box and PEG are left out of this list
    // because the reset leaves them as they were.
    for (const BoxAnswer Answers::*box :
         {&Answers::showSignals, &Answers::refresh, &Answers::reverse, &Answers::oneOrderPerBar, &Answers::activation})
        EXPECT_EQ((a.*box).state, CheckState::grayed);
    for (const Typed& typed : kTypedAnswers) {
        EXPECT_FALSE(red(a, typed));
        // Each typed answer is empty and white after the reset.
        EXPECT_TRUE(std::visit([&](auto member) { return (a.*member).text.empty(); }, typed));
    }
    // After a reset, only the first question of pages 1 to 4 is open; every other question is
    // closed.
    const std::vector<Question> open = {&Answers::ticker, &Answers::account, &Answers::reverse,
                                        &Answers::positionMode, &Answers::orderKind};
    const std::vector<Question> closed = {
        &Answers::tickerName,     &Answers::accountName,    &Answers::signalBar,       &Answers::showSignals,
        &Answers::refresh,        &Answers::refreshSeconds, &Answers::oneOrderPerBar,  &Answers::interval,
        &Answers::standardInterval, &Answers::intervalSeconds, &Answers::intervalTicks, &Answers::positionKind,
        &Answers::positionCount,  &Answers::positionValue,  &Answers::reference,       &Answers::otherPrice,
        &Answers::limitPrice,     &Answers::deviation,      &Answers::activationLimit, &Answers::activation,
        &Answers::activationUnit};
    for (std::size_t i = 0; i < open.size(); ++i) EXPECT_TRUE(enabled(a, open[i])) << i;
    for (std::size_t i = 0; i < closed.size(); ++i) EXPECT_FALSE(enabled(a, closed[i])) << i;
    // The other price's parsed number is cleared along with its text.
    EXPECT_FALSE(a.otherPrice.value);
    EXPECT_FALSE(a.activationPressedGrayed);

    // left alone: the numbers, the interval list, PEG, the comment box, page 0's flag
    EXPECT_EQ(a.refreshSeconds.value, 5);
    // These values come from answerAllPages(): 42 ticks, a value of 1500 and a standard interval
    // of 5, together with the 5 refresh seconds checked just above.
    EXPECT_EQ(a.intervalTicks.value, 42);
    EXPECT_EQ(a.positionValue.value, 1500);
    EXPECT_EQ(a.standardInterval.value, 5);
    EXPECT_EQ(a.peg.state, CheckState::checked);
    EXPECT_EQ(a.comments.state, CheckState::unchecked);
    // Page 0's flag survives the reset while pages 1 to 5 are all cleared.
    EXPECT_EQ(reset.pages.complete[kStartPage], 1);
    for (int page = kGeneralPage; page <= kSummaryPage; ++page) EXPECT_EQ(reset.pages.complete[page], 0);

    // the boxes grayed again changed the project, and the last of them closed Next
    EXPECT_TRUE(reset.effects.changed);
    // Here `next` holds false rather than being empty, and the hiding starts at page 1.
    EXPECT_EQ(reset.effects.next, false);
    EXPECT_EQ(reset.effects.hideTabsFrom, kGeneralPage);
}

// Whether a typed name is red depends on whether the source's encoding can hold it: Polish letters
// fit Windows-1250, Cyrillic fits UTF-8 only.
TEST(PageRules, NamesAreCheckedAgainstTheSourcesEncoding) {
    struct Case {
        const char* what;
        TextEncoding encoding;
        std::string ticker;
        bool red;
    };
    const Case cases[] = {
        {"Polish capitals in a Windows-1250 formula", TextEncoding::windows1250, "ŁÓDŹ", false},
        {"Cyrillic in a Windows-1250 formula", TextEncoding::windows1250, "ЯНДЕКС", true},
        {"Cyrillic in a UTF-8 formula", TextEncoding::utf8, "ЯНДЕКС", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageUser user;
        // The encoding is set before any answer, so the name is checked against it as it is typed.
        user.pages.sourceEncoding = c.encoding;
        // Only page 0 is marked complete; the rest of page 1 is answered by hand below.
        user.arrive(kGeneralPage);
        user.choose(&Answers::ticker, 1);
        user.type(&Answers::tickerName, c.ticker);
        user.choose(&Answers::account, 0);
        user.choose(&Answers::signalBar, 1);
        user.clickTo(&Answers::showSignals, CheckState::unchecked);
        user.clickTo(&Answers::refresh, CheckState::unchecked);
        // All of page 1 except the name is answered the plain way, so the name alone decides: red
        // means Next closed and flag 0, white means both open.
        EXPECT_EQ(user.answers().tickerName.red, c.red);
        EXPECT_EQ(user.next, !c.red);
        EXPECT_EQ(user.complete(kGeneralPage), !c.red);
    }

    // a name fit for the source it was typed for, checked again for another one: red, and page 1
    // incomplete with the tabs after it hidden; a name that still fits changes nothing
    PageUser user;
    // Builds a complete page 1 whose Cyrillic ticker fits UTF-8 and whose account name is plain
    // digits and a dash.
    user.pages.sourceEncoding = TextEncoding::utf8;
    user.arrive(kGeneralPage);
    user.choose(&Answers::ticker, 1);
    user.type(&Answers::tickerName, "ЯНДЕКС");
    user.choose(&Answers::account, 1);
    user.type(&Answers::accountName, "00-22");
    user.choose(&Answers::signalBar, 1);
    user.clickTo(&Answers::showSignals, CheckState::unchecked);
    user.clickTo(&Answers::refresh, CheckState::unchecked);
    ASSERT_TRUE(user.complete(kGeneralPage));
    // A copy with only the encoding switched, so the same names are checked against Windows-1250
    // without any new answer.
    PageState windows1250 = user.pages;
    windows1250.sourceEncoding = TextEncoding::windows1250;
    // The ticker no longer fits and turns red, the account name still fits, page 1 loses its flag,
    // and tabs from page 2 on are hidden.
    const RuleOutcome checked = recheckNames(windows1250);
    EXPECT_TRUE(checked.pages.answers.tickerName.red);
    EXPECT_FALSE(checked.pages.answers.accountName.red);
    EXPECT_EQ(checked.pages.complete[kGeneralPage], 0);
    EXPECT_EQ(checked.effects.hideTabsFrom, kSecurityPage);
    // a check of the names is no answer: the project and Next stay as they were
    EXPECT_FALSE(checked.effects.changed);
    EXPECT_FALSE(checked.effects.next);
    // Rechecking the original UTF-8 state keeps the flag at 1 and hides no tab.
    const RuleOutcome unchanged = recheckNames(user.pages);
    EXPECT_EQ(unchanged.pages.complete[kGeneralPage], 1);
    EXPECT_EQ(unchanged.effects.hideTabsFrom, kNoTabHidden);
}

}  // namespace
}  // namespace zelvo::wizard::test
