// The formulas' requests to the trading application outside order entry: the session state of
// a ticker (with the subscriptions renewed when the tickers changed) and a raw FIXML message.
#include <filesystem>
#include <string>
#include <system_error>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/fixml/client_filters.h"
#include "plugin/fixml/subscriptions.h"
#include "plugin/orders/securities.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"
#include "plugin/requests/client_fixml_call.h"
#include "plugin/requests/parts.h"

namespace zelvo::afl {

AflResult kivSessionStat(Parts& parts, const AflArgs& args) {
    parts.state.lastError.clear();
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return AflResult::number(err::kBadParameter);
    // nothing when the ticker is registered only now
    const auto record = parts.securities.findOrAddSecurity(*ticker);
    if (parts.subscriptions.renewWhenTickersChanged()) return AflResult::number(0);
    return AflResult::number(record ? record->sessionState : 0);
}

AflResult kivFIXML(Parts& parts, const AflArgs& args) {
    parts.state.lastError.clear();
    const std::string body = args.text(0);
    const std::string idName = args.text(1);
    if (args.number(2) > 0) {
        std::error_code ignored;  // a missing file is no error
        std::filesystem::remove(parts.state.workFile(ClientFilters::kFileName), ignored);
    } else if (body.empty() && idName.empty()) {
        parts.state.lastError.set(err::kBadParameter);
        return AflResult::text("");
    }
    auto answer = sendClientFixml(parts, body, idName);
    return AflResult::text(answer ? std::move(*answer) : std::string());
}

}  // namespace zelvo::afl
