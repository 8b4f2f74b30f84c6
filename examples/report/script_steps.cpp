/*
 * Reads expectations out of the script's comments. host::parseScript supplies the threads and
 * their steps, and each call or @wait becomes a ScriptStep. The text after the last "| expect " in
 * a step's comment becomes an Expectation, which checkAnswer later tests against the echoed
 * answer.
 */
#include "examples/report/script_steps.h"

#include <variant>

#include "standins/host/script.h"

namespace zelvo::demo {
namespace {

// A trailing '\r' is removed too, so scripts with CRLF endings give the same captions and
// expectations.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Turns the host parser's ScriptError into an empty result, so parseExpectation can report failure
// without throwing.
std::optional<host::AnswerCondition> conditionOf(const std::string& text) {
    try {
        return host::parseAnswerCondition(text);
    } catch (const host::ScriptError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<Expectation> parseExpectation(std::string_view text) {
    text = trim(text);
    Expectation e;
    e.written = std::string(text);
    if (text == "order") {
        e.kind = Expectation::Kind::Order;
        return e;
    }
    if (text == "none") {
        e.kind = Expectation::Kind::Nothing;
        return e;
    }
    // the short forms: "bit 4" is "& 4", a bare value is "== value"
    std::string condition(text);
    // "bit 4" becomes "& 4". Text starting with a quote, minus, dot or digit becomes "== text",
    // e.g. -18 gives "== -18". Anything else, such as "> 0", goes to the condition parser as
    // written.
    if (text.substr(0, 4) == "bit ")
        condition = "& " + std::string(text.substr(4));
    else if (!text.empty() && (text.front() == '"' || text.front() == '-' || text.front() == '.' ||
                               (text.front() >= '0' && text.front() <= '9')))
        condition = "== " + condition;
    auto parsed = conditionOf(condition);
    if (!parsed) return std::nullopt;
    e.condition = std::move(*parsed);
    return e;
}

std::string checkAnswer(const Expectation& e, std::string_view shown) {
    bool met = false;
    switch (e.kind) {
        case Expectation::Kind::Condition: met = e.condition.metBy(shown); break;
        // An order is any quoted text longer than its two quotes, so "\"1\"" meets it while "\"\""
        // and 0 do not.
        case Expectation::Kind::Order: met = shown.size() > 2 && shown.front() == '"'; break;
        case Expectation::Kind::Nothing: met = shown == "\"\""; break;
    }
    return met ? "" : "answered " + std::string(shown) + ", expected " + e.written;
}

std::vector<ScriptStep> readScriptSteps(std::string_view scriptText) {
    host::Script script;
    try {
        script = host::parseScript(scriptText);
    } catch (const host::ScriptError& e) {
        throw ScriptError("line " + std::to_string(e.line()) + ": " + e.reason());
    }
    std::vector<ScriptStep> steps;
    for (const auto& block : script.threads) {
        for (const auto& step : block.steps) {
            const auto* call = std::get_if<host::CallStep>(&step.action);
            const auto* wait = std::get_if<host::WaitStep>(&step.action);
            if (wait) call = &wait->call;
            if (!call) continue;
            ScriptStep s;
            s.thread = block.number;
            s.line = step.line;
            s.written = call->written;
            s.function = call->name;
            std::string_view comment = step.comment;
            // rfind takes the last marker, so an earlier "| expect " stays part of the caption.
            // The 9 skipped characters are the marker itself.
            const auto bar = comment.rfind("| expect ");
            if (bar != std::string_view::npos) {
                s.expectation = parseExpectation(comment.substr(bar + 9));
                if (!s.expectation)
                    throw ScriptError("line " + std::to_string(step.line) + ": cannot read the expectation '" +
                                      std::string(trim(comment.substr(bar + 9))) + "'");
                comment = comment.substr(0, bar);
            } else if (wait) {
                s.expectation = Expectation{Expectation::Kind::Condition, wait->condition,
                                            wait->condition.written + " within " + std::to_string(wait->withinMs) +
                                                " ms"};
            }
            s.caption = std::string(trim(comment));
            steps.push_back(std::move(s));
        }
    }
    return steps;
}

}  // namespace zelvo::demo
