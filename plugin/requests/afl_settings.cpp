// Setting functions of the formulas: registration of a ticker and its per-ticker options
// (reverse-only, declared interval, chart binding, trading flag, protection bits).
#include <cmath>
#include <string>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/host/chart_calls.h"
#include "plugin/log/log.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"
#include "plugin/requests/parts.h"

namespace zelvo::afl {
namespace {

AflResult failure(Parts& parts, int code) {
    parts.state.lastError.set(code);
    return AflResult::number(code);
}

// kivOnlyReverse and kivSetInterval: a ticker met here first is registered, so the setting the
// formula asked for is kept (a formula sets these once, in its one-time initialisation).
AflResult storeSetting(Parts& parts, const AflArgs& args, int refusedTicker,
                       void (Securities::*set)(std::string_view, std::int32_t)) {
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return AflResult::number(refusedTicker);
    const auto value = args.integer(1);
    if (!value) return failure(parts, err::kBadParameter);
    if (!parts.securities.add(*ticker)) return failure(parts, err::kNoSecurity);
    (parts.securities.*set)(*ticker, *value);
    parts.state.lastError.clear();
    return AflResult::number(0);
}

// The five protection bits, bit 16 first: 5 gives "00101".
std::string fiveBits(int flags) {
    std::string bits;
    for (int bit = 16; bit > 0; bit /= 2) bits += (flags & bit) ? '1' : '0';
    return bits;
}

}  // namespace

AflResult kivAddTicker(Parts& parts, const AflArgs& args) {
    const std::string upper = upperTicker(args.text(0));
    parts.log.write(upper);
    const auto ticker = tickerArgument(parts, upper);
    if (!ticker) return AflResult::number(err::kBadParameter);
    // registers an unknown ticker; none only for one that can never be an instrument ("_ALL")
    if (!parts.securities.add(*ticker)) return failure(parts, err::kBadParameter);
    parts.panel.queueCommand("NAME " + *ticker);
    return AflResult::number(0);
}

AflResult kivOnlyReverse(Parts& parts, const AflArgs& args) {
    return storeSetting(parts, args, err::kBadParameter, &Securities::setReverse);
}

AflResult kivSetInterval(Parts& parts, const AflArgs& args) {
    return storeSetting(parts, args, err::kWrongInterval, &Securities::setInterval);
}

AflResult kivSetChartID(Parts& parts, const AflArgs& args) {
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return AflResult::number(err::kBadParameter);
    if (!parts.securities.findOrAddSecurity(*ticker)) return AflResult::number(err::kNoSecurity);
    const auto asked = args.integer(1);
    if (!asked) return failure(parts, err::kBadParameter);
    // the host is asked before the record is touched: no host call under the state lock
    const std::int32_t chartID = *asked < 0 ? parts.chart.currentChartID() : *asked;

    bool boundNow = false;
    std::int32_t bound = 0;
    int security = 0;
    const bool known = parts.securities.update(*ticker, [&](SecurityInfo& record) {
        // a binding is never replaced
        if (record.chartID == 0) {
            record.chartID = chartID;
            boundNow = true;
        }
        bound = record.chartID;
        security = record.security;
    });
    if (!known) return AflResult::number(err::kNoSecurity);  // the list was emptied meanwhile
    if (boundNow) {
        parts.log.write(*ticker + " chartID " + std::to_string(chartID), std::string_view{}, loglevel::kUser);
        return AflResult::number(chartID);
    }
    if (bound != chartID && (security & protection::kCheckChartID)) {
        parts.log.write(*ticker + " Błąd zmiany chartID " + std::to_string(bound), std::string_view{},
                        loglevel::kUser);
        return AflResult::number(err::kWrongChartID);
    }
    if (bound != chartID)
        parts.log.write(*ticker + " Nie można zmienić chartID " + std::to_string(bound), std::string_view{},
                        loglevel::kUser);
    return AflResult::number(bound);
}

AflResult kivSetTrading(Parts& parts, const AflArgs& args) {
    parts.state.lastError.clear();
    if (parts.state.tradingMode.load() != 3) return AflResult::number(err::kTradingSwitch);
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return AflResult::number(err::kBadParameter);
    const auto flag = args.integer(1);
    if (!flag) return failure(parts, err::kBadParameter);
    if (*ticker == kAllTickers) {
        // the panel has handed the switch of every instrument to the formula: every record takes
        // the flag; "_ALL" itself is never registered
        const std::int32_t before = parts.securities.getTrading(*ticker);
        parts.securities.setTrading(*ticker, *flag);
        if (*flag != before) parts.panel.queueCommand("TRADING " + *ticker + " " + std::to_string(*flag) + " ");
        return AflResult::number(0);
    }
    // A ticker met here first is registered so the flag is kept and the TRADING line is true.
    if (!parts.securities.add(*ticker)) return failure(parts, err::kNoSecurity);
    std::int32_t before = 0;
    if (!parts.securities.update(*ticker, [&](SecurityInfo& record) {
            before = record.trading;
            record.trading = *flag;
        }))
        return failure(parts, err::kNoSecurity);
    parts.log.write("Trading " + *ticker + (*flag >= 1 ? " włączony" : " wyłączony"), std::string_view{},
                    loglevel::kUser);
    if (*flag != before) parts.panel.queueCommand("TRADING " + *ticker + " " + std::to_string(*flag) + " ");
    return AflResult::number(0);
}

AflResult kivSetSecurity(Parts& parts, const AflArgs& args) {
    parts.state.lastError.clear();
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return AflResult::number(err::kBadParameter);
    if (!parts.securities.findOrAddSecurity(*ticker)) return AflResult::number(err::kNoSecurity);
    // the range is checked on the number itself: 31.5 is outside it
    const float asked = args.number(1);
    if (!std::isfinite(asked) || asked > protection::kAll || asked < 0) return AflResult::number(err::kBadParameter);
    const auto flags = static_cast<std::int32_t>(asked);

    std::int32_t before = 0;
    if (!parts.securities.update(*ticker, [&](SecurityInfo& record) {
            before = record.security;
            record.security = flags;
        }))
        return AflResult::number(err::kNoSecurity);
    if (flags != before) {
        parts.panel.queueCommand("SECURITY " + *ticker + " " + std::to_string(flags) + " ");
        parts.log.write("Zmieniono zabezpieczenia " + *ticker + " b" + fiveBits(flags), std::string_view{},
                        loglevel::kUser);
    }
    return AflResult::number(0);
}

}  // namespace zelvo::afl
