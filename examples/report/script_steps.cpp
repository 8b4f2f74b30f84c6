#include "examples/report/script_steps.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>

#include "standins/host/script.h"

namespace zelvo::demo {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<double> numberOf(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The lines of the script, 1-based as the parser counts them.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The comment after the call that `line` holds; empty when there is none.
std::string_view commentAfterCall(std::string_view line, std::string_view written) {
    std::string_view rest = trim(line);
    if (rest.substr(0, written.size()) != written) return {};
    rest = trim(rest.substr(written.size()));
    if (!rest.empty() && rest.front() == ';') rest = trim(rest.substr(1));
    if (rest.substr(0, 2) != "//") return {};
    return trim(rest.substr(2));
}

}  // namespace

std::optional<Expectation> parseExpectation(std::string_view text) {
    text = trim(text);
    Expectation e;
    e.written = std::string(text);
    if (text == "order") {
        e.kind = Expectation::Kind::Order;
    } else if (text == "none") {
        e.kind = Expectation::Kind::Nothing;
    } else if (text.substr(0, 4) == "bit ") {
        auto bit = numberOf(trim(text.substr(4)));
        if (!bit || *bit <= 0 || std::trunc(*bit) != *bit) return std::nullopt;
        e.kind = Expectation::Kind::Bit;
        e.number = *bit;
    } else if (text.substr(0, 2) == "> ") {
        auto bound = numberOf(trim(text.substr(2)));
        if (!bound) return std::nullopt;
        e.kind = Expectation::Kind::Above;
        e.number = *bound;
    } else if (!text.empty()) {
        if (text.front() != '"' && !numberOf(text)) return std::nullopt;
        e.kind = Expectation::Kind::Shown;
        e.shown = std::string(text);
    } else {
        return std::nullopt;
    }
    return e;
}

std::string checkAnswer(const Expectation& e, std::string_view shown) {
    const bool isText = !shown.empty() && shown.front() == '"';
    const std::optional<double> parsed = isText ? std::nullopt : numberOf(shown);
    const bool isNumber = parsed.has_value();
    const double number = parsed.value_or(0);
    const std::string got = "answered " + std::string(shown) + ", expected " + e.written;
    switch (e.kind) {
        case Expectation::Kind::Shown:
            return shown == e.shown ? "" : got;
        case Expectation::Kind::Order:
            return isText && shown != "\"\"" ? "" : got;
        case Expectation::Kind::Nothing:
            return shown == "\"\"" ? "" : got;
        case Expectation::Kind::Bit: {
            if (!isNumber) return got;
            const auto value = static_cast<std::int64_t>(number);
            return (value & static_cast<std::int64_t>(e.number)) != 0 ? "" : got;
        }
        case Expectation::Kind::Above:
            return isNumber && number > e.number ? "" : got;
    }
    return got;
}

std::vector<ScriptStep> readScriptSteps(std::string_view scriptText) {
    host::Script script;
    try {
        script = host::parseScript(scriptText);
    } catch (const host::ScriptError& e) {
        throw ScriptError("line " + std::to_string(e.line()) + ": " + e.reason());
    }
    const auto lines = linesOf(scriptText);
    std::vector<ScriptStep> steps;
    for (const auto& block : script.threads) {
        for (const auto& step : block.steps) {
            const auto* call = std::get_if<host::CallStep>(&step.action);
            if (!call) continue;
            ScriptStep s;
            s.thread = block.number;
            s.line = step.line;
            s.written = call->written;
            s.function = call->name;
            std::string_view comment;
            if (step.line >= 1 && static_cast<std::size_t>(step.line) <= lines.size())
                comment = commentAfterCall(lines[static_cast<std::size_t>(step.line) - 1], call->written);
            const auto bar = comment.rfind("| expect ");
            if (bar != std::string_view::npos) {
                s.expectation = parseExpectation(comment.substr(bar + 9));
                if (!s.expectation)
                    throw ScriptError("line " + std::to_string(step.line) + ": cannot read the expectation '" +
                                      std::string(trim(comment.substr(bar + 9))) + "'");
                comment = comment.substr(0, bar);
            }
            s.caption = std::string(trim(comment));
            steps.push_back(std::move(s));
        }
    }
    return steps;
}

}  // namespace zelvo::demo
