// The formulas' requests to the trading application outside order entry: the session state of
// a ticker (with the subscriptions renewed when the tickers changed) and a raw FIXML message.
#include <filesystem>
#include <string>
#include <system_error>

#include "plugin/fixml/client_filters.h"
#include "plugin/fixml/client_fixml.h"
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"

namespace zelvo::afl {

AflResult kivSessionStat(Plugin& plugin, const AflArgs& args) {
    plugin.lastError.clear();
    const auto ticker = checkTicker(plugin, args.text(0));
    if (!ticker) return AflResult::number(err::kBadParameter);
    // nothing when the ticker is registered only now
    const auto record = plugin.securities.findOrAddSecurity(*ticker);
    if (plugin.subscriptions.renewWhenTickersChanged()) return AflResult::number(0);
    return AflResult::number(record ? record->sessionState : 0);
}

AflResult kivFIXML(Plugin& plugin, const AflArgs& args) {
    plugin.lastError.clear();
    const std::string body = args.text(0);
    const std::string idName = args.text(1);
    if (args.number(2) > 0) {
        std::error_code ignored;  // a missing file is no error
        std::filesystem::remove(plugin.workFile(ClientFilters::kFileName), ignored);
    } else if (body.empty() && idName.empty()) {
        plugin.lastError.set(err::kBadParameter);
        return AflResult::text("");
    }
    auto answer = sendClientFixml(plugin, body, idName);
    return AflResult::text(answer ? std::move(*answer) : std::string());
}

}  // namespace zelvo::afl
