#pragma once
// The answers of the wizard's pages 0 to 4 as its controls show them: what is chosen, ticked or
// typed, whether the question can be answered yet, and whether a typed answer is red (missing or
// invalid). The page rules change them; the window only draws them. Each field names the control
// that shows it: its object name is the answer's key in a project file.
#include <cstdint>
#include <optional>
#include <string>

namespace zelvo::wizard {

enum class CheckState : std::uint8_t { unchecked, checked, grayed };

// A group of exclusive items; -1 when none is chosen.
struct ChoiceAnswer {
    int item = -1;
    bool enabled = true;

    bool operator==(const ChoiceAnswer&) const = default;
};

// A check box: grayed while it is not answered.
struct BoxAnswer {
    CheckState state = CheckState::grayed;
    bool enabled = false;

    bool checked() const { return state == CheckState::checked; }
    bool grayed() const { return state == CheckState::grayed; }
    bool checkedAndEnabled() const { return checked() && enabled; }
    bool operator==(const BoxAnswer&) const = default;
};

// A typed answer.
struct TextAnswer {
    std::string text;
    bool enabled = false;
    bool red = false;

    bool operator==(const TextAnswer&) const = default;
};

// A typed number: beside the text, its value as the user's locale reads it (none when the text is
// no number).
struct NumberAnswer : TextAnswer {
    std::optional<double> value;

    bool operator==(const NumberAnswer&) const = default;
};

// A number set in a spin box, or the item of a list that opens no question.
struct CountAnswer {
    std::int32_t value = 0;
    bool enabled = false;

    bool operator==(const CountAnswer&) const = default;
};

struct Answers {
    // page 0
    BoxAnswer comments{CheckState::checked, true};  // cbComments
    // page 1
    ChoiceAnswer ticker;                   // rgTicker: 0 the chart's, 1 by name
    TextAnswer tickerName;                 // edName
    ChoiceAnswer account;                  // rgAccount: 0 chosen for the ticker, 1 by name
    TextAnswer accountName;                // edAccount
    ChoiceAnswer signalBar{-1, false};     // rgSignals
    BoxAnswer showSignals;                 // cbShow
    BoxAnswer refresh;                     // cbRefresh
    CountAnswer refreshSeconds{1, false};  // csRefresh
    // page 2
    ChoiceAnswer interval{-1, false};             // rgInterval
    CountAnswer standardInterval{3, false};       // cbIntSecs: the list's item
    CountAnswer intervalSeconds{300, false};      // csIntSecs
    CountAnswer intervalTicks{100, false};        // csIntTicks
    BoxAnswer reverse{CheckState::grayed, true};  // cbReverse
    BoxAnswer oneOrderPerBar;                     // cbOneSignal
    // page 3
    ChoiceAnswer positionMode;             // rgHowPosition
    ChoiceAnswer positionKind{-1, false};  // rgPositions: 0 shares, 1 money
    CountAnswer positionCount{1, false};   // csCount
    CountAnswer positionValue{1, false};   // csValue
    // page 4
    ChoiceAnswer orderKind;                      // rgOrders: PKC, fixed limit, % deviation (PEG: the first two)
    ChoiceAnswer reference{-1, false};           // rgDeviation: 2 another price
    NumberAnswer otherPrice;                     // edOtherPrice
    NumberAnswer limitPrice;                     // edValDev
    NumberAnswer deviation;                      // edCentDev
    NumberAnswer activationLimit;                // edLimAkt
    BoxAnswer activation;                        // cbLimAkt
    ChoiceAnswer activationUnit{-1, false};      // rgCentPkt: 0 %, 1 zł/pkt.
    BoxAnswer peg{CheckState::unchecked, true};  // cbPEG
    // The mouse went down on the activation box while it was grayed: the click it leads to
    // answers "no".
    bool activationPressedGrayed = false;

    bool operator==(const Answers&) const = default;
};

// How many order kinds the orders page offers: two for PEG orders, three otherwise.
inline int orderKindCount(const Answers& answers) { return answers.peg.checked() ? 2 : 3; }

}  // namespace zelvo::wizard
