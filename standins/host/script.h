#pragma once
// A script of AFL calls for the host to run: one call or directive per line, read whole before
// anything runs, so a bad line stops the script before its first call.
//
//   kivBuy("ABC", "", 10, 12.5);     a call: texts in double quotes (\" \\ \n \r \t), numbers
//   // a comment                     (also after a call's ';' or a directive)
//   @chart TICKER interval=60 date=20261214 time=093000 id=3 action=1
//                                    the chart of the current formula thread from here on; keys
//                                    left out take their defaults (see ChartContext)
//   @sleep MS                        the current formula thread sleeps (for pacing: never to
//                                    wait for something the library or a peer does)
//   @wait CALL OP VALUE within MS    makes the call again and again until its answer meets the
//                                    condition (OP: == != > >= < <= or & for a bit test, see
//                                    AnswerCondition), for at most MS milliseconds; a condition
//                                    not met by then fails the script: no further line runs
//   @thread N                        the lines that follow run on formula thread N (N >= 1)
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/host_abi.h"
#include "standins/host/answer_condition.h"
#include "standins/host/chart_context.h"
#include "standins/host/literal.h"

namespace zelvo::host {

struct CallStep {
    std::string name;
    std::vector<Literal> args;
    std::string written;                             // the call as written, without ';'
    const abi::FunctionTableEntry* entry = nullptr;  // set by binding to the library's table
};

struct ChartStep {
    ChartContext chart;
};

struct SleepStep {
    int milliseconds = 0;
};

struct WaitStep {
    CallStep call;
    AnswerCondition condition;
    int withinMs = 0;
};

struct ScriptStep {
    int line = 0;         // 1-based line in the script
    std::string comment;  // the text after "//" on the line, trimmed; empty without one
    std::variant<CallStep, ChartStep, SleepStep, WaitStep> action;
};

struct ThreadBlock {
    int number = 0;  // 0: the main thread; its lines run before every other thread starts
    std::vector<ScriptStep> steps;
};

struct Script {
    // threads[0] is thread 0; the others follow in the order their first @thread appears.
    // Lines under a repeated @thread N join thread N's lines.
    std::vector<ThreadBlock> threads;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, std::string reason)
        : std::runtime_error(reason), line_(line), reason_(std::move(reason)) {}
    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// Throws ScriptError for the first line that is not a call, a directive, a comment or blank.
Script parseScript(std::string_view text);

// A condition on its own, as @wait writes it after its call ("== 2", "& 16", "!= \"\"");
// throws ScriptError (line 0) when the text is not one.
AnswerCondition parseAnswerCondition(std::string_view text);

}  // namespace zelvo::host
