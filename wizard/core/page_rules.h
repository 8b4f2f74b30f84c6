#pragma once
// The rules of the wizard's question pages 1 to 4, over the answers alone: each answer the user
// gives marks the project modified, opens the next question and colours what is missing, then its
// page's check tells whether the page is complete (Next may go on). Every function takes the
// pages as they are and gives them back as the rule leaves them, with what the window must do
// beside drawing the answers.
#include <cstdint>
#include <optional>
#include <string>

#include "wizard/core/answers.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/wizard_state.h"

namespace zelvo::wizard {

inline constexpr int kGeneralPage = 1;
inline constexpr int kSecurityPage = 2;
inline constexpr int kPositionsPage = 3;
inline constexpr int kOrdersPage = 4;

// What the rules read and write.
struct PageState {
    Answers answers;
    WizardState::PageFlags complete{};
    // the encoding of the loaded source: a ticker or an account it cannot hold is no answer
    TextEncoding sourceEncoding = TextEncoding::windows1250;
};

// The typed answer that takes the focus, when its page is the active one and it is enabled.
enum class Focus : std::uint8_t { none, tickerName, accountName, limitPrice, deviation, activationLimit };

// No tab hidden.
inline constexpr int kNoTabHidden = kSummaryPage + 1;

struct RuleEffects {
    // an answer changed: the project is modified
    bool changed = false;
    // Next as the rule's last page check left it; none when the rule leaves Next alone
    std::optional<bool> next;
    // the tabs of this page and every later one are hidden
    int hideTabsFrom = kNoTabHidden;
    Focus focus = Focus::none;
    // the orders page offers its order kinds anew (PEG's or the usual three), none chosen
    bool orderKindsRebuilt = false;
};

struct RuleOutcome {
    PageState pages;
    RuleEffects effects;
};

// The user's answers, each followed by its rule. A choice's rule runs for an item other than the
// one chosen before; a box's, a text's and a number's for a change of state or text.
RuleOutcome choose(PageState pages, ChoiceAnswer Answers::*question, int item);
RuleOutcome tick(PageState pages, BoxAnswer Answers::*question, CheckState state);
RuleOutcome type(PageState pages, TextAnswer Answers::*question, std::string text);
// `value`: the text as the user's locale reads the number, none when it is no number.
RuleOutcome typeNumber(PageState pages, NumberAnswer Answers::*question, std::string text, std::optional<double> value);
// A spin box or the standard-interval list: the project changes, nothing else.
RuleOutcome setCount(PageState pages, CountAnswer Answers::*question, std::int32_t value);

// The mouse goes down on the activation box, before the click it leads to.
RuleOutcome pressActivationBox(PageState pages);
// The orders page shows: its order kinds are offered anew for the PEG box as it is.
RuleOutcome showOrdersPage(PageState pages);
// The ticker's and the account's names checked again against a new source's encoding; page 1
// checked again when one of them changed colour.
RuleOutcome recheckNames(PageState pages);

// Every answer of pages 1 to 4 back to its start, pages 1 to 5 incomplete with their tabs hidden.
// The numbers, the interval list, the comment and PEG boxes keep what they hold.
RuleOutcome resetAnswers(PageState pages);

// The answers a project keeps, put in one by one in the file's order, each followed by its rule
// as when the user gives it. `storedOrderKind`: the order kind as the file holds it, chosen once
// more when the PEG box put in after it offered the kinds anew.
RuleOutcome putStoredAnswers(PageState pages, const Answers& stored, int storedOrderKind);
// The rules of every page `stored` flags as complete, run again in page order over the answers as
// they are, so that the page checks tell which pages they really complete.
RuleOutcome rerunCompletePages(PageState pages, const WizardState::PageFlags& stored);

}  // namespace zelvo::wizard
