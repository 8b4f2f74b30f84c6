#pragma once
// A user of the question pages without the window: each step is a change the user makes to an
// answer, followed by its rule, and Next and the page flags are kept as the window keeps them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wizard/core/page_rules.h"

namespace zelvo::wizard::test {

// Any answer, for what is enabled; a typed one, for what is red.
using Question = std::variant<ChoiceAnswer Answers::*, BoxAnswer Answers::*, TextAnswer Answers::*,
                              NumberAnswer Answers::*, CountAnswer Answers::*>;
using Typed = std::variant<TextAnswer Answers::*, NumberAnswer Answers::*>;

inline bool enabled(const Answers& answers, Question question) {
    return std::visit([&](auto member) { return (answers.*member).enabled; }, question);
}
inline bool red(const Answers& answers, Typed typed) {
    return std::visit([&](auto member) { return (answers.*member).red; }, typed);
}

// Every answer by its key in a project file.
struct AnswerKey {
    const char* key;
    Question question;
};
inline const AnswerKey kAnswerKeys[] = {
    {"cbComments", &Answers::comments},
    {"rgTicker", &Answers::ticker},
    {"edName", &Answers::tickerName},
    {"rgSignals", &Answers::signalBar},
    {"cbShow", &Answers::showSignals},
    {"rgAccount", &Answers::account},
    {"edAccount", &Answers::accountName},
    {"cbRefresh", &Answers::refresh},
    {"csRefresh", &Answers::refreshSeconds},
    {"rgInterval", &Answers::interval},
    {"cbIntSecs", &Answers::standardInterval},
    {"csIntSecs", &Answers::intervalSeconds},
    {"csIntTicks", &Answers::intervalTicks},
    {"cbReverse", &Answers::reverse},
    {"cbOneSignal", &Answers::oneOrderPerBar},
    {"rgHowPosition", &Answers::positionMode},
    {"rgPositions", &Answers::positionKind},
    {"csCount", &Answers::positionCount},
    {"csValue", &Answers::positionValue},
    {"rgOrders", &Answers::orderKind},
    {"rgDeviation", &Answers::reference},
    {"edOtherPrice", &Answers::otherPrice},
    {"edValDev", &Answers::limitPrice},
    {"edCentDev", &Answers::deviation},
    {"edLimAkt", &Answers::activationLimit},
    {"cbLimAkt", &Answers::activation},
    {"rgCentPkt", &Answers::activationUnit},
    {"cbPEG", &Answers::peg},
};

// An answer as the user sees it: the choice, the check state, the text and its colour, the
// number; and whether it is enabled.
inline std::string describe(const Answers& answers, Question question) {
    struct Describe {
        const Answers& a;
        std::string operator()(ChoiceAnswer Answers::*m) const { return "item " + std::to_string((a.*m).item); }
        std::string operator()(BoxAnswer Answers::*m) const {
            const CheckState state = (a.*m).state;
            return state == CheckState::grayed ? "grayed" : state == CheckState::checked ? "checked" : "unchecked";
        }
        std::string operator()(TextAnswer Answers::*m) const {
            return '"' + (a.*m).text + '"' + ((a.*m).red ? " red" : "");
        }
        std::string operator()(NumberAnswer Answers::*m) const {
            return '"' + (a.*m).text + '"' + ((a.*m).red ? " red" : "");
        }
        std::string operator()(CountAnswer Answers::*m) const { return std::to_string((a.*m).value); }
    };
    return std::visit(Describe{answers}, question) + (enabled(answers, question) ? "" : ", disabled");
}

// Every answer by its key, as the user sees it.
inline std::map<std::string, std::string> describe(const Answers& answers) {
    std::map<std::string, std::string> out;
    for (const AnswerKey& k : kAnswerKeys) out[k.key] = describe(answers, k.question);
    return out;
}

// The six typed answers, each of which may turn red.
inline const Typed kTypedAnswers[] = {&Answers::tickerName, &Answers::accountName, &Answers::otherPrice,
                                      &Answers::limitPrice, &Answers::deviation,   &Answers::activationLimit};

class PageUser {
public:
    // A new project: every answer as the reset leaves it.
    PageUser() { run(resetAnswers(PageState{})); }

    PageState pages;
    // Next as the last rule left it.
    bool next = false;
    RuleEffects last;

    const Answers& answers() const { return pages.answers; }
    bool complete(int page) const { return pages.complete[page] != 0; }

    void run(RuleOutcome outcome) {
        pages = std::move(outcome.pages);
        last = outcome.effects;
        if (last.next) next = *last.next;
    }

    void choose(ChoiceAnswer Answers::*question, int item) {
        // a click on the item already chosen changes nothing
        if ((pages.answers.*question).item != item) run(wizard::choose(pages, question, item));
    }
    // A click: a grayed box becomes checked, an answered one toggles. The mouse goes down on the
    // activation box before its click.
    void click(BoxAnswer Answers::*question) {
        if (question == &Answers::activation) run(pressActivationBox(pages));
        const CheckState state = (pages.answers.*question).state;
        run(tick(pages, question, state == CheckState::checked ? CheckState::unchecked : CheckState::checked));
    }
    void clickTo(BoxAnswer Answers::*question, CheckState state) {
        for (int i = 0; i < 3 && (pages.answers.*question).state != state; ++i) click(question);
        EXPECT_EQ((pages.answers.*question).state, state);
    }
    void type(TextAnswer Answers::*question, const std::string& text) { run(wizard::type(pages, question, text)); }
    // `value`: the number as the user's locale reads `text`.
    void type(NumberAnswer Answers::*question, const std::string& text, std::optional<double> value) {
        run(typeNumber(pages, question, text, value));
    }

    // Next from the page before `page`: that page counts as complete, and `page` shows.
    void arrive(int page) {
        pages.complete[page - 1] = 1;
        next = complete(page);
        // the orders page offers its order kinds anew each time it shows
        if (page == kOrdersPage) run(showOrdersPage(pages));
    }

    // Page by page, the plainest answers: the chart's ticker, the automatic account, the signal in
    // the previous candle, nothing shown or refreshed, no protections, 100 shares, PKC.
    void answerGeneral() {
        choose(&Answers::ticker, 0);
        choose(&Answers::account, 0);
        choose(&Answers::signalBar, 1);
        clickTo(&Answers::showSignals, CheckState::unchecked);
        clickTo(&Answers::refresh, CheckState::unchecked);
    }
    void answerSecurity() {
        clickTo(&Answers::reverse, CheckState::unchecked);
        clickTo(&Answers::oneOrderPerBar, CheckState::unchecked);
        choose(&Answers::interval, 0);
    }
    void answerPositions() {
        choose(&Answers::positionMode, 0);
        choose(&Answers::positionKind, 0);
        run(setCount(pages, &Answers::positionCount, 100));
    }
    void answerOrders() {
        choose(&Answers::orderKind, 0);
        click(&Answers::activation);  // the first click on the grayed box answers "no"
    }
    // Every page answered away from its first state and complete; page 5 showing.
    void answerAllPages() {
        clickTo(&Answers::comments, CheckState::unchecked);
        arrive(kGeneralPage);
        choose(&Answers::ticker, 1);
        type(&Answers::tickerName, "KGHM");
        choose(&Answers::account, 1);
        type(&Answers::accountName, "00-22-123456");
        choose(&Answers::signalBar, 0);
        clickTo(&Answers::showSignals, CheckState::checked);
        clickTo(&Answers::refresh, CheckState::checked);
        run(setCount(pages, &Answers::refreshSeconds, 5));
        arrive(kSecurityPage);
        clickTo(&Answers::reverse, CheckState::checked);
        clickTo(&Answers::oneOrderPerBar, CheckState::unchecked);
        choose(&Answers::interval, 1);
        run(setCount(pages, &Answers::standardInterval, 5));
        choose(&Answers::interval, 3);
        run(setCount(pages, &Answers::intervalTicks, 42));
        arrive(kPositionsPage);
        choose(&Answers::positionMode, 0);
        choose(&Answers::positionKind, 1);
        run(setCount(pages, &Answers::positionValue, 1500));
        arrive(kOrdersPage);
        choose(&Answers::orderKind, 2);
        type(&Answers::deviation, "1,5", 1.5);
        choose(&Answers::reference, 2);
        type(&Answers::otherPrice, "99,9", 99.9);
        click(&Answers::activation);
        click(&Answers::activation);
        choose(&Answers::activationUnit, 1);
        type(&Answers::activationLimit, "2", 2.0);
        arrive(kSummaryPage);
    }
    // The pages before `page` answered, `page` showing.
    void answerTo(int page) {
        arrive(kGeneralPage);
        if (page == kGeneralPage) return;
        answerGeneral();
        arrive(kSecurityPage);
        if (page == kSecurityPage) return;
        answerSecurity();
        arrive(kPositionsPage);
        if (page == kPositionsPage) return;
        answerPositions();
        arrive(kOrdersPage);
    }
};

}  // namespace zelvo::wizard::test
