/*
 * Turns one function's answer, as its text was shown, into words for a report. answerInWords first
 * tries the answer as a quoted string and words it by function. Otherwise it parses the whole text
 * as a number, truncates it to an int code and picks the wording by function name, using the
 * status, link-state and error helpers. Text that is neither quoted nor a number is returned
 * unchanged.
 */
#include "examples/report/answer_words.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "plugin/base/errors.h"

namespace zelvo::demo {
namespace {

// The answer money and position queries give while no statement of the account has come.
constexpr double kNoStatement = -9000000;

// The whole text must parse. "12x", empty text, a leading '+' and leading spaces are all refused,
// because from_chars accepts none of them.
std::optional<double> numberOf(std::string_view shown) {
    double value = 0;
    const char* end = shown.data() + shown.size();
    auto [ptr, ec] = std::from_chars(shown.data(), end, value);
    if (shown.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string money(double value) {
    char text[64];
    // Always two decimals, so 1234.5 becomes "1234.50".
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

bool unquote(std::string_view shown, std::string& text) {
    // Both ends must be quotes. "\"\"" gives empty text and true.
    if (shown.size() < 2 || shown.front() != '"' || shown.back() != '"') return false;
    text.clear();
    for (std::size_t i = 1; i + 1 < shown.size(); ++i) {
        char c = shown[i];
        // \n, \r and \t become control characters, and any other escaped character stands for
        // itself. A backslash just before the closing quote is kept as it is.
        if (c == '\\' && i + 2 < shown.size()) {
            char e = shown[++i];
            c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        text.push_back(c);
    }
    return true;
}

std::string orderStatusName(int status) {
    switch (status) {
        case 0: return "no state given";
        case 1: return "accepted";
        case 2: return "executed";
        case 4: return "partly filled";
        case 8: return "cancelled";
        case 16: return "rejected";
        case 32: return "cancel pending";
        case 64: return "archived";
        case 128: return "modified";
        case 256: return "modify pending";
        case 512:
        case 1024: return "state not determined";
        case 2048: return "bad date";
        // Values that are not listed, such as 3, give "state 3".
        default: return "state " + std::to_string(status);
    }
}

std::string linkStateWords(int state) {
    // a login answered but no statement yet: the state is "disconnected" with the connected bit
    if ((state & 0x1) && (state & 0x2)) return "connected, not logged in yet";
    static const std::vector<std::pair<int, const char*>> bits = {
        {0x4, "logged in"},     {0x1, "connected"},          {0x2, "disconnected"},
        {0x8, "logged out"},    {0x40, "connecting"},        {0x200, "on-line"},
        {0x100, "off-line"},    {0x400, "order entry closed"}, {0x20, "good link"},
        {0x10, "slow link"},
    };
    std::string words;
    // Set bits are named in the table's order and joined by commas. For example, 0x4 | 0x200 gives
    // "logged in, on-line", and 0 gives "no state".
    for (const auto& [bit, name] : bits) {
        if ((state & bit) == 0) continue;
        if (!words.empty()) words += ", ";
        words += name;
    }
    return words.empty() ? "no state" : words;
}

std::string errorWords(int code) {
    if (code == 0) return "no error";
    return "error " + std::to_string(code) + ": " + errorDescription(code);
}

std::string answerInWords(std::string_view function, std::string_view shown) {
    std::string text;
    if (unquote(shown, text)) {
        // For order placement, empty text means no order was placed. Otherwise the text is the
        // order's id.
        if (isOneOf(function, {"kivBuy", "kivSell", "kivBuyPEG", "kivSellPEG"}))
            return text.empty() ? "nothing placed" : "order " + text;
        if (function == "kivModify") return text.empty() ? "not changed" : "order " + text + " changed";
        if (text.empty()) return "empty text";
        return "\"" + text + "\"";
    }
    const auto value = numberOf(shown);
    if (!value) return std::string(shown);
    const double n = *value;
    // The cast happens only for finite values under 2e9 in size, so it cannot overflow an int.
    // Anything else becomes code 0, and 150.7 becomes 150.
    const int code = std::isfinite(n) && std::fabs(n) < 2e9 ? static_cast<int>(n) : 0;

    if (function == "kivInit") return code == 0 ? "started" : errorWords(code);
    if (function == "kivConnection") return linkStateWords(code);
    if (function == "kivMode") {
        std::string words = (code & 2) ? "trading on" : "trading off";
        if (code & 1) words += ", test mode";
        return words;
    }
    if (isOneOf(function, {"kivCash", "kivFreeDeposit"})) {
        // The no-statement value is checked first. After that, only values between -100 and 0,
        // both excluded, are read as errors, so -150 is shown as money, "-150.00".
        if (n == kNoStatement) return "no statement of the account yet";
        if (n < 0 && n > -100) return errorWords(code);
        return money(n);
    }
    if (isOneOf(function, {"kivPositions", "kivBlockedPositions", "kivPositionsAcc", "kivBlockedPositionsAcc"})) {
        if (n == kNoStatement) return "no statement of the account yet";
        // A function name containing "Blocked" reports the count as blocked, otherwise as held.
        return std::to_string(code) + (function.find("Blocked") != std::string_view::npos ? " blocked" : " held");
    }
    if (isOneOf(function, {"kivGetStat", "kivAskStat"})) return code < 0 ? errorWords(code) : orderStatusName(code);
    if (function == "kivCancel") return code == 0 ? "cancel accepted" : errorWords(code);
    if (function == "kivGetError") return errorWords(code);
    if (function == "kivSetChartID") return code > 0 ? "bound to chart " + std::to_string(code) : errorWords(code);
    if (function == "kivSessionStat") return "session state " + std::to_string(code);
    if (function == "kivVersion") return "version " + std::to_string(code);
    if (function == "kivGetSecurity") return code < 0 ? errorWords(code) : std::to_string(code);
    // For any other function, a negative code is an error and 0 is "done". A positive answer is
    // returned as it was shown.
    return code < 0 ? errorWords(code) : (code == 0 ? "done" : std::string(shown));
}

}  // namespace zelvo::demo
