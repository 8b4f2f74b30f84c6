// The protections an order from a formula must pass before it goes to the trading application.
#include <cstdio>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/host/chart_calls.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/orders/securities.h"

namespace zelvo {

// Runs the checks in a fixed order and stops at the first that fails: its error code is returned
// and its message logged at user level; 0 means every check passed.
int Securities::validateOrder(std::string_view account, std::string_view ticker, std::int32_t quantity,
                              std::int32_t date, std::int32_t time, std::int32_t side) {
    // Logs the text with its detail, then returns the code, so each failed check is a single
    // return.
    auto refuse = [&](int code, std::string_view text, std::optional<std::string_view> detail) {
        log_.write(text, detail, loglevel::kUser);
        return code;
    };
    // A terminated copy for the %s of snprintf, which a string_view does not promise.
    const std::string tickerText(ticker);

    // a copy of the record: the host calls below run without the state lock
    const std::optional<SecurityInfo> record = findOrAddSecurity(ticker);
    if (!record) return refuse(err::kNoSecurity, "Walidacja. Nie można znaleźć security dla: ", ticker);
    const SecurityInfo& r = *record;
    const int bits = r.security;

    // Checked whatever the protection bits say: trading of 0 or below refuses.
    if (r.trading <= 0) return refuse(err::kTradingOff, "Autotrading wyłączony dla", ticker);

    // A zero reverse or a cleared bit skips the check; otherwise an order on the same side as the
    // last, e.g. side 1 after 1, is refused.
    if (r.reverse != 0 && (bits & protection::kCheckReverse) && r.side == side)
        return refuse(err::kNotReverse, "Kierunek zlecenia identyczny z poprzednim dla", ticker);

    if (r.interval != 0 && (bits & protection::kCheckInterval) && r.interval != chart_.chartInterval())
        return refuse(err::kWrongInterval, "Zmieniono interwał dla", ticker);

    const bool testMode = (state_.testFlags.load() & kTestFlagTest) != 0;
    const int today = state_.currentDate.load();
    // Example: r.date 20261213 on 20261214 outside test mode gives a reference date unequal to
    // today, so the time check below is skipped; an unset date or test mode always compares to
    // today.
    const int referenceDate = (r.date == 0 || testMode) ? today : r.date;
    // Only for intervals below 86400: with time 101400 and r.time 101500 the order is refused.
    if ((bits & protection::kCheckTime) && r.interval < 86400 && referenceDate == today && time < r.time) {
        char text[256];
        std::snprintf(text, sizeof text, "Czas zlecenia starszy [%d] niż poprzedniej transakcji [%d] dla %s. Interwał %d",
                      time, r.time, tickerText.c_str(), r.interval);
        return refuse(err::kStaleTime, text, std::string_view{});
    }

    const std::int32_t chartID = chart_.currentChartID();
    if (r.chartID != 0 && (bits & protection::kCheckChartID) && r.chartID != chartID) {
        char text[128];
        std::snprintf(text, sizeof text, "%s Nieprawidłowy ChartID %d %d", tickerText.c_str(), r.chartID, chartID);
        return refuse(err::kWrongChartID, text, std::string_view{});
    }

    if (!testMode && (bits & protection::kCheckDate) && date != today) {
        char text[64];
        std::snprintf(text, sizeof text, "Niezgodne daty: %d %d", date, today);
        return refuse(err::kStaleDate, text, ticker);
    }

    if (ticker.empty() || quantity <= 0)
        return refuse(err::kBadParameter, "Brak nazwy waloru w zleceniu lub liczba papierów w zleceniu <= 0",
                      std::string_view{});

    if (!accounts_.findAccount(account))
        return refuse(err::kUnknownAccount, "Nie można znaleźć rachunku dla", ticker);

    return 0;
}

}  // namespace zelvo
