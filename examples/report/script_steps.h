#pragma once
// The demo script's calls with what each one is for and what it must answer, read from the
// comment after the call: "kivCash("00-22-000001");  // Cash on the shares account | expect 100000".
// A @wait line is a step too: its call's last answer must meet the wait's own condition, unless
// its comment says otherwise.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "standins/host/answer_condition.h"

namespace zelvo::demo {

// What a call must answer, as afl-host shows answers (numbers in plain digits, texts quoted).
struct Expectation {
    enum class Kind {
        Condition,  // an answer condition: expect 0, expect "1000001", expect -18 (each "== ..."),
                    // expect bit 4 ("& 4"), expect > 0, or any other condition as @wait writes it
        Order,      // a non-empty text (an order was placed): expect order
        Nothing,    // the empty text (nothing was placed): expect none
    };
    Kind kind = Kind::Condition;
    host::AnswerCondition condition;  // Condition
    std::string written;              // as the script wrote it, for messages
};

// "" when the answer meets the expectation, else why not.
std::string checkAnswer(const Expectation& expectation, std::string_view shown);

// Reads the text after "expect "; nothing when it is not one of the forms above.
std::optional<Expectation> parseExpectation(std::string_view text);

struct ScriptStep {
    int thread = 0;        // the formula thread the call runs on
    int line = 0;          // 1-based line in the script
    std::string written;   // the call as written, without ';' (how afl-host echoes it)
    std::string function;  // the AFL function's name
    std::string caption;   // what the call is for; empty when the comment gives none
    std::optional<Expectation> expectation;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every call of the script in the order its thread runs them; throws ScriptError for a script
// afl-host would refuse or an expectation that cannot be read.
std::vector<ScriptStep> readScriptSteps(std::string_view scriptText);

}  // namespace zelvo::demo
