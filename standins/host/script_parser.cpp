/*
 * Turns script text into a Script of per-thread step lists. Each line is trimmed, and blank or
 * "//" lines are skipped. A line not starting with '@' must be a call, and "@wait", "@chart",
 * "@sleep" and "@thread" are the only directives. Call and wait lines are read character by
 * character by LineScanner, which owns a forward-only position, while the other directives are
 * split into blank-separated words. Steps go into the block of the latest @thread, or thread 0's
 * block before any. The first error throws ScriptError with its line number and ends parsing.
 * parseAnswerCondition reuses the scanner to read one condition on its own.
 */
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

#include "standins/host/script.h"

namespace zelvo::host {
namespace {

// '\n' is no blank here because parseScript has already split the text at it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A whole token as a decimal integer, or false.
bool parseInt(std::string_view token, int& value) {
    if (token.empty()) return false;
    // from_chars takes a leading '-' but no '+' and no blanks, and a value beyond int range such
    // as "2147483648" gives result_out_of_range and so false; the ptr check rejects trailing text
    // such as "12x".
    auto r = std::from_chars(token.data(), token.data() + token.size(), value);
    return r.ec == std::errc() && r.ptr == token.data() + token.size();
}

// Unlike parseInt this rejects a sign, so in validDate and validTime a token such as "-1" cannot
// pass as a date or time.
bool onlyDigits(std::string_view token) {
    if (token.empty()) return false;
    for (char c : token)
        if (!isDigit(c)) return false;
    return true;
}

// Reads one line from left to right: a call, a condition, a bound, a trailing comment.
class LineScanner {
public:
    // Nothing is copied: the view must outlive the scanner, and pos_ starts at 0 and only ever
    // moves forward.
    LineScanner(std::string_view line, int lineNo) : s_(line), line_(lineNo) {}

    // A call as a script line holds it: NAME(ARGS); then at most a comment.
    CallStep callLine(std::string& comment) {
        CallStep call = callExpression();
        skipSpace();
        // Blanks may stand before the ';', so "f() ;" is accepted.
        if (atEnd() || s_[pos_] != ';') fail("missing ';' after the call");
        ++pos_;
        comment = rest("unexpected text after ';': ");
        return call;
    }

    // @wait CALL OP VALUE within MS, then at most a comment; `pos_` stands after "@wait".
    WaitStep waitLine(std::string& comment) {
        WaitStep wait;
        // Set before the first check, so every later failure of this line, including those raised
        // inside callExpression and condition, starts with "@wait: ".
        prefix_ = "@wait: ";
        skipSpace();
        if (atEnd() || !isNameStart(s_[pos_])) fail("expected a call, a condition and a bound: CALL OP VALUE within MS");
        wait.call = callExpression();
        skipSpace();
        wait.condition = condition();
        skipSpace();
        // substr clamps at the end of the line, so a shorter tail just compares unequal instead of
        // throwing.
        if (s_.substr(pos_, 6) != "within") fail("expected 'within MS' after the condition");
        pos_ += 6;
        // "within" must end in a blank or at the line end: "within10" and "withinX 5" both fail.
        if (!atEnd() && !isSpace(s_[pos_])) fail("expected 'within MS' after the condition");
        skipSpace();
        // The bound is the whole run of non-blank characters, so a trailing comment needs a blank
        // before it: "within 10//x" makes the token "10//x" and fails.
        const std::size_t start = pos_;
        while (!atEnd() && !isSpace(s_[pos_])) ++pos_;
        if (!parseInt(s_.substr(start, pos_ - start), wait.withinMs) || wait.withinMs < 0)
            fail("within takes whole milliseconds, 0 or more");
        comment = rest("unexpected text after the bound: ");
        return wait;
    }

    // OP VALUE; OP one of == != >= <= > < &.
    AnswerCondition condition() {
        // Two-character operators come before their one-character prefixes; tried the other way,
        // ">= 3" would match ">" and then fail to read "= 3" as a value.
        static constexpr std::pair<std::string_view, AnswerCondition::Op> kOps[] = {
            {"==", AnswerCondition::Op::Equal},        {"!=", AnswerCondition::Op::NotEqual},
            {">=", AnswerCondition::Op::GreaterEqual}, {"<=", AnswerCondition::Op::LessEqual},
            {">", AnswerCondition::Op::Greater},       {"<", AnswerCondition::Op::Less},
            {"&", AnswerCondition::Op::AnyBit},
        };
        const std::size_t start = pos_;
        AnswerCondition c;
        bool found = false;
        for (const auto& [text, op] : kOps) {
            if (s_.substr(pos_, text.size()) == text) {
                c.op = op;
                pos_ += text.size();
                found = true;
                break;
            }
        }
        if (!found) fail("expected a condition: == != > >= < <= or & and a value");
        skipSpace();
                c.value = literal("the condition's value");
        if (c.value.isText && c.op != AnswerCondition::Op::Equal && c.op != AnswerCondition::Op::NotEqual)
            fail("a text can only be compared with == or !=");
        // & needs a whole number from 1 up, so 0, -4 and 2.5 all fail here.
        if (c.op == AnswerCondition::Op::AnyBit &&
            (c.value.number < 1 || std::trunc(c.value.number) != c.value.number || c.value.number > 2147483647.0f))
            fail("& takes a whole number above 0");
        // Only the ends are trimmed, so blanks between operator and value survive: ">=  3" is kept
        // as written, and this text is what wait failures and errors show.
        c.written = std::string(trim(s_.substr(start, pos_ - start)));
        return c;
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    void skipSpace() {
        while (!atEnd() && isSpace(s_[pos_])) ++pos_;
    }
    // Moves the position with no checks; parseScript uses it to step past "@wait" before waitLine.
    void skip(std::size_t count) { pos_ += count; }

private:
    // prefix_ is empty until waitLine sets it, so call lines fail with the bare reason.
    [[noreturn]] void fail(std::string reason) const { throw ScriptError(line_, prefix_ + std::move(reason)); }

    // NAME(ARGS); `written` is the line up to the closing parenthesis, trimmed.
    CallStep callExpression() {
        const std::size_t begin = pos_;
        CallStep call;
        if (atEnd() || !isNameStart(s_[pos_])) fail("expected a call, a directive or a comment");
        std::size_t start = pos_;
        while (!atEnd() && isNameChar(s_[pos_])) ++pos_;
        call.name = std::string(s_.substr(start, pos_ - start));
        skipSpace();
        if (atEnd() || s_[pos_] != '(') fail("expected '(' after " + call.name);
        ++pos_;
        skipSpace();
        // Empty parentheses give no arguments. A ',' just before ')' fails, because literal then
        // meets ')' instead of a value.
        if (!atEnd() && s_[pos_] == ')') {
            ++pos_;
        } else {
            for (;;) {
                // Counted from 1, so messages read "argument 1" for the first argument.
                const int index = static_cast<int>(call.args.size()) + 1;
                call.args.push_back(literal("argument " + std::to_string(index)));
                skipSpace();
                if (!atEnd() && s_[pos_] == ',') {
                    ++pos_;
                    skipSpace();
                    continue;
                }
                if (!atEnd() && s_[pos_] == ')') {
                    ++pos_;
                    break;
                }
                fail("expected ',' or ')' after argument " + std::to_string(index));
            }
        }
        const std::size_t afterCall = pos_;
        // This leaves pos_ past the blanks, so callLine sees the ';' and condition sees the
        // operator next.
        skipSpace();
        // "kivInit ( ) ;" is written "kivInit ( )": the blanks before ';' are not the call's
        call.written = std::string(trim(s_.substr(begin, afterCall - begin)));
        return call;
    }

    // What is left of the line: nothing, or a comment (returned without its "//", trimmed).
    std::string rest(const std::string& unexpected) {
        skipSpace();
        if (atEnd()) return {};
        // A comment must follow directly after the blanks: in "f(); x" the rest "x" is quoted in
        // the error.
        if (s_.substr(pos_, 2) != "//") fail(unexpected + std::string(s_.substr(pos_)));
        return std::string(trim(s_.substr(pos_ + 2)));
    }

    Literal literal(const std::string& what) {
        if (atEnd()) fail("expected a text or a number as " + what);
        char c = s_[pos_];
        if (c == '"') return text(what);
        // Only '-', '.' or a digit start a number, so "+1" fails as neither text nor number.
        if (c == '-' || c == '.' || isDigit(c)) return number(what);
        // fail never returns, which is why no return follows.
        fail("expected a text or a number as " + what);
    }

    Literal text(const std::string& what) {
        Literal lit;
        lit.isText = true;
        ++pos_;  // the opening quote
        for (;;) {
            if (atEnd()) fail("the text of " + what + " is not closed with '\"'");
            char c = s_[pos_++];
            if (c == '"') return lit;
            if (c != '\\') {
                lit.text.push_back(c);
                continue;
            }
            // A backslash as the last character of the line leaves the text unclosed.
            if (atEnd()) fail("the text of " + what + " is not closed with '\"'");
            char e = s_[pos_++];
            switch (e) {
            case '"': lit.text.push_back('"'); break;
            case '\\': lit.text.push_back('\\'); break;
            case 'n': lit.text.push_back('\n'); break;
            case 'r': lit.text.push_back('\r'); break;
            case 't': lit.text.push_back('\t'); break;
            default:
                fail(std::string("unknown escape \\") + e + " in " + what);
            }
        }
    }

    Literal number(const std::string& what) {
        std::size_t start = pos_;
        if (s_[pos_] == '-') ++pos_;
        while (!atEnd() && (isDigit(s_[pos_]) || s_[pos_] == '.')) ++pos_;
        // An 'e' counts as an exponent only with digits after it, with an optional sign between.
        // "2e5" is one number, but in "2e" or "2e+" pos_ returns to the 'e', which the caller then
        // meets as unexpected text.
        if (!atEnd() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            std::size_t mark = pos_++;
            if (!atEnd() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (atEnd() || !isDigit(s_[pos_])) {
                pos_ = mark;  // not an exponent after all
            } else {
                while (!atEnd() && isDigit(s_[pos_])) ++pos_;
            }
        }
        std::string_view token = s_.substr(start, pos_ - start);
        double value = 0;
        auto r = std::from_chars(token.data(), token.data() + token.size(), value);
        // The token is read as a double and then checked against the float range, so the cast
        // below cannot overflow to infinity: "1e39" fails here although a double holds it.
        if (r.ec == std::errc::result_out_of_range ||
            (r.ec == std::errc() && std::fabs(value) > double(FLT_MAX))) {
            fail("number out of range in " + what + ": " + std::string(token));
        }
        // A lone "-" or "." has no digits and fails here.
        if (r.ec != std::errc() || r.ptr != token.data() + token.size()) {
            fail("bad number in " + what + ": " + std::string(token));
        }
        Literal lit;
        lit.number = static_cast<float>(value);
        return lit;
    }

    std::string_view s_;
    int line_;
    std::size_t pos_ = 0;
    std::string prefix_;  // before every reason, once the directive is known
};

// The blank-separated words of a directive, up to a "//" comment.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size()) break;
        std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        std::string_view word = line.substr(start, i - start);
        if (word.substr(0, 2) == "//") break;
        out.push_back(word);
    }
    return out;
}

// The comment of a directive line: what follows the first word that starts with "//".
std::string directiveComment(std::string_view line) {
    // Like words, this only sees a "//" that begins a word, so it returns exactly the part that
    // words dropped.
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (line.substr(i, 2) == "//") return std::string(trim(line.substr(i + 2)));
        while (i < line.size() && !isSpace(line[i])) ++i;
    }
    return {};
}

bool validDate(std::string_view token, int& date) {
    // Exactly eight digits are required, and onlyDigits shuts out a sign that parseInt would
    // accept.
    if (token.size() != 8 || !onlyDigits(token) || !parseInt(token, date)) return false;
    using namespace std::chrono;
    // YYYYMMDD is split by arithmetic. 20240229 gives 2024, 2, 29, which ok() accepts because 2024
    // is a leap year; 20230229 is rejected.
    year_month_day ymd{year(date / 10000), month(unsigned(date / 100 % 100)), day(unsigned(date % 100))};
    return ymd.ok() && date / 10000 >= 1900;
}

bool validTime(std::string_view token, int& time) {
    // Up to six digits are read as HHMMSS with leading zeros optional: "93000" and "093000" both
    // mean 9:30:00, and "0" is midnight. onlyDigits rejects an empty token.
    if (token.size() > 6 || !onlyDigits(token) || !parseInt(token, time)) return false;
    return time / 10000 < 24 && time / 100 % 100 < 60 && time % 100 < 60;
}

// Each @chart builds a fresh chart from its defaults, so keys left out fall back to those defaults
// and not to an earlier @chart's values; a repeated key keeps its last value.
ChartStep chartDirective(const std::vector<std::string_view>& w, int lineNo) {
    auto fail = [lineNo](std::string reason) { throw ScriptError(lineNo, std::move(reason)); };
    // The ticker must be the second word and may not contain '=', so "@chart id=3" fails.
    if (w.size() < 2 || w[1].find('=') != std::string_view::npos) fail("@chart needs a ticker first");
    ChartStep step;
    step.chart.ticker = std::string(w[1]);
    for (std::size_t i = 2; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string_view::npos) fail("@chart: expected key=value, got " + std::string(w[i]));
        std::string_view key = w[i].substr(0, eq);
        // The value is everything after the first '=', and an empty value such as "date=" fails
        // its check.
        std::string_view value = w[i].substr(eq + 1);
        int n = 0;
        if (key == "interval") {
            if (!parseInt(value, n) || n < 0) fail("@chart: interval must be whole seconds, 0 or more");
            step.chart.interval = n;
        } else if (key == "date") {
            if (!validDate(value, n)) fail("@chart: date must be a real date YYYYMMDD from 1900 on");
            step.chart.date = n;
        } else if (key == "time") {
            if (!validTime(value, n)) fail("@chart: time must be a real time HHMMSS");
            step.chart.time = n;
        } else if (key == "id") {
            // id and action take any int, negative ones included.
            if (!parseInt(value, n)) fail("@chart: id must be a whole number");
            step.chart.chartID = n;
        } else if (key == "action") {
            if (!parseInt(value, n)) fail("@chart: action must be a whole number");
            step.chart.action = n;
        } else {
            fail("@chart: unknown key " + std::string(key) + " (known: interval, date, time, id, action)");
        }
    }
    return step;
}

}  // namespace

Script parseScript(std::string_view text) {
    Script script;
    // Block 0 exists from the start. blockOf maps each thread number to its index in
    // script.threads.
    script.threads.push_back(ThreadBlock{});
    std::map<int, std::size_t> blockOf{{0, 0}};
    std::size_t current = 0;

    int lineNo = 0;
    std::size_t pos = 0;
    // The loop runs while pos <= size so that a last line without '\n' is still read. A text
    // ending in '\n' adds one empty line, which is skipped. An empty text gives only the empty
    // thread-0 block.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // Trimming also drops the '\r' of CRLF line endings and any indentation.
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;

        if (line.empty() || line.substr(0, 2) == "//") continue;
        // This reference is taken fresh on each line because @thread may grow script.threads,
        // which would leave an older reference dangling.
        auto& steps = script.threads[current].steps;
        std::string comment;
        if (line.front() != '@') {
            // Any line not starting with '@' must be a call; a line such as "x = 1;" fails in
            // callExpression.
            CallStep call = LineScanner(line, lineNo).callLine(comment);
            steps.push_back({lineNo, std::move(comment), std::move(call)});
            continue;
        }
        auto w = words(line);
        int n = 0;
        // A trimmed line starting with '@' always has a first word. The directive must be that
        // whole word, so "@waitX" is an unknown directive.
        if (w[0] == "@wait") {
            LineScanner scanner(line, lineNo);
            // The line is trimmed, so w[0] starts at offset 0 and skipping its length leaves the
            // scanner right after "@wait".
            scanner.skip(w[0].size());
            WaitStep wait = scanner.waitLine(comment);
            steps.push_back({lineNo, std::move(comment), std::move(wait)});
        } else if (w[0] == "@chart") {
            steps.push_back({lineNo, directiveComment(line), chartDirective(w, lineNo)});
        } else if (w[0] == "@sleep") {
            if (w.size() != 2 || !parseInt(w[1], n) || n < 0) {
                throw ScriptError(lineNo, "@sleep takes one number of milliseconds, 0 or more");
            }
            steps.push_back({lineNo, directiveComment(line), SleepStep{n}});
        } else if (w[0] == "@thread") {
            if (w.size() != 2 || !parseInt(w[1], n) || n < 1) {
                throw ScriptError(lineNo, "@thread takes one thread number, 1 or more");
            }
            // emplace keeps an existing entry, so a second "@thread 1" returns to block 1 and
            // appends to it, while a new number gets the next index. Numbers below 1 are refused,
            // which keeps 0 for the opening block.
            auto [it, added] = blockOf.emplace(n, script.threads.size());
            if (added) script.threads.push_back(ThreadBlock{n, {}});
            current = it->second;
        } else {
            throw ScriptError(lineNo, "unknown directive " + std::string(w[0]));
        }
    }
    return script;
}

AnswerCondition parseAnswerCondition(std::string_view text) {
    LineScanner scanner(text, 0);
    scanner.skipSpace();
    AnswerCondition condition = scanner.condition();
    scanner.skipSpace();
    if (!scanner.atEnd()) throw ScriptError(0, "unexpected text after the condition " + condition.written);
    return condition;
}

}  // namespace zelvo::host
