#include "plugin/host/chart_calls.h"

#include <limits>
#include <optional>

#include "plugin/base/ticker.h"
#include "plugin/host/afl_call.h"
#include "plugin/host/host_site.h"
#include "plugin/log/log.h"

namespace zelvo {

namespace {

// A number answer truncated toward zero; a text answer, no answer or a value outside 32 bits
// gives 0 (a text is never read as a number, nor a number as a text).
std::optional<std::int32_t> numberOf(const std::optional<HostAnswer>& answer) {
    if (!answer || answer->type != abi::kAflNumber) return std::nullopt;
    return AflArgs::toInt32(answer->number);
}

std::int32_t truncated(const std::optional<HostAnswer>& answer) { return numberOf(answer).value_or(0); }

// An answer handed back to the host as the argument of a further call, as it came.
HostArg asArgument(const HostAnswer& answer) {
    if (answer.type == abi::kAflText) return HostArg::text(answer.text.value_or(std::string()));
    return HostArg::number(answer.number);
}

}  // namespace

std::string ChartCalls::chartTicker() const {
    const auto answer = host_.call("Name", {});
    if (!answer || answer->type != abi::kAflText || !answer->text) return {};
    std::string ticker = upperTicker(cutUtf8(*answer->text, kChartTickerLimit));
    if (ticker.empty()) return {};
    if (!validTicker(ticker)) {
        // a name with blanks, quotes or markup would break the order file and the command lines
        log_.write("Błąd nazwy waloru " + ticker, "chartTicker", loglevel::kFile);
        return {};
    }
    return ticker;
}

std::int32_t ChartCalls::chartInterval() const {
    return truncated(host_.call("Interval", {HostArg::number(0)}));
}

std::int32_t ChartCalls::barDate() const {
    const auto dates = host_.call("DateNum", {});
    if (!dates) return 0;
    const auto last = numberOf(host_.call("LastValue", {asArgument(*dates), HostArg::number(1)}));
    // no date at all rather than a date in the year 1900
    if (!last || *last > std::numeric_limits<std::int32_t>::max() - 19000000) return 0;
    return *last + 19000000;
}

std::int32_t ChartCalls::barTime() const {
    const auto times = host_.call("TimeNum", {});
    if (!times) return 0;
    return truncated(host_.call("LastValue", {asArgument(*times), HostArg::number(1)}));
}

std::int32_t ChartCalls::currentChartID() const {
    const std::int32_t action = truncated(host_.call("Status", {HostArg::text("action")}));
    if (action != 1 && action != 3) return 0;
    return truncated(host_.call("GetChartID", {}));
}

}  // namespace zelvo
