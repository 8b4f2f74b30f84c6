/*
 * Answers the host's own AFL functions by comparing the requested name, without regard to case,
 * against a fixed list one after another. Chart facts come from the ChartContext, and an unset
 * date or time from the clock. A call it cannot answer is reported through HostNotices and
 * answered with the number 0, never with an error.
 */
#include "standins/host/host_functions.h"

#include <string>

namespace zelvo::host {
namespace {

// ASCII-only folding: "GETCHARTID" matches "GetChartID", and names of different length fail at
// once.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Null when there is no argument or the first is not a text; further arguments are not looked at.
const char* textArgument(int argCount, const abi::AflValue* args) {
    if (argCount < 1 || args[0].type != abi::kAflText) return nullptr;
    return args[0].value.text;
}

}  // namespace

abi::AflValue aflNumber(float value) {
    // v{} zeroes the whole record, including the union bytes a float does not cover.
    abi::AflValue v{};
    v.type = abi::kAflNumber;
    v.value.number = value;
    return v;
}

abi::AflValue aflText(const char* text) {
    abi::AflValue v{};
    v.type = abi::kAflText;
    v.value.text = text;
    return v;
}

abi::AflValue callHostFunction(std::string_view name, int argCount, const abi::AflValue* args,
                               const ChartContext& chart, platform::Clock& clock,
                               HostNotices& notices) {
    const std::string shownName(name);
    // A negative count, or a positive count without an array, is refused before any name is looked
    // at, even for functions that take no arguments.
    if (argCount < 0 || (argCount > 0 && !args)) {
        notices.warning("host function " + shownName + " called with a bad argument list: answered 0");
        return aflNumber(0);
    }
    // The pointer refers into chart.ticker and is valid only as long as that string.
    if (sameName(name, "Name")) return aflText(chart.ticker.c_str());
    if (sameName(name, "Interval")) return aflNumber(float(chart.interval));
    if (sameName(name, "DateNum")) {
        int date = chart.date ? *chart.date : clock.localNow().dateNumber();
        // In the declared format, 14 December 2026 gives (2026 - 1900) * 10000 + 12 * 100 + 14 =
        // 1261214, below 2^24, so the float holds it exactly.
        return aflNumber(float(aflDateNum(date)));
    }
    if (sameName(name, "TimeNum")) {
        int time = chart.time ? *chart.time : clock.localNow().timeNumber();
        // 09:30:00 gives 93000, exact in a float.
        return aflNumber(float(time));
    }
    if (sameName(name, "GetChartID")) return aflNumber(float(chart.chartID));
    if (sameName(name, "LastValue")) {
        if (argCount < 1) {
            notices.warning("LastValue called without an argument: answered 0");
            return aflNumber(0);
        }
        // The record is passed back as it came, so a text pointer still belongs to the caller.
        return args[0];
    }
    if (sameName(name, "Status")) {
        const char* what = textArgument(argCount, args);
        if (!what) {
            notices.warning("Status called without a text argument: answered 0");
            return aflNumber(0);
        }
        // The status key is also compared without regard to case.
        if (sameName(what, "action")) return aflNumber(float(chart.action));
        if (sameName(what, "stocknum")) return aflNumber(0);
        notices.warning("Status(\"" + std::string(what) + "\") is not known to this host: answered 0");
        return aflNumber(0);
    }
    if (sameName(name, "_TRACE")) {
        const char* text = textArgument(argCount, args);
        if (!text) {
            notices.warning("_TRACE called without a text argument");
            return aflNumber(0);
        }
        notices.trace(text);
        return aflNumber(0);
    }
    notices.warning("unknown host function " + shownName + ": answered 0");
    return aflNumber(0);
}

}  // namespace zelvo::host
