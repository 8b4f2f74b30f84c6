// Query functions of the formulas: the mode of a ticker, its settings, the stored state of an
// order, the link state with an optional reconnect, the version.
#include <mutex>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/securities.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"
#include "plugin/requests/parts.h"
#include "protocol/host_abi.h"

namespace zelvo::afl {

AflResult kivMode(Parts& parts, const AflArgs& args) {
    // lastError is left as it is: the answer is the mode, never a failure, except for a ticker
    // that every other function refuses too
    const auto ticker = tickerArgument(parts, args.text(0));
    if (!ticker) return AflResult::number(err::kBadParameter);
    const auto record = parts.securities.findOrAddSecurity(*ticker);
    int mode = (parts.state.testFlags.load() & kTestFlagTest) ? 1 : 0;
    if (record && record->trading > 0) mode += 2;
    return AflResult::number(mode);
}

AflResult kivGetSecurity(Parts& parts, const AflArgs& args) {
    parts.state.lastError.clear();
    const auto ticker = checkTicker(parts, args.text(0));
    if (!ticker) return AflResult::number(err::kBadParameter);
    const auto record = parts.securities.findOrAddSecurity(*ticker);
    if (!record) {
        parts.state.lastError.set(err::kNoSecurity);
        return AflResult::number(err::kNoSecurity);
    }
    const auto field = args.integer(1);
    if (!field) {
        parts.state.lastError.set(err::kBadParameter);
        return AflResult::number(err::kBadParameter);
    }
    switch (*field) {
        case 1: return AflResult::number(record->trading);
        case 2: return AflResult::number(record->chartID);
        case 3: return AflResult::number(record->interval);
        case 4: return AflResult::number(record->side);
        case 5: return AflResult::number(record->time);
        case 6: return AflResult::number(record->reverse);
        default:
            parts.state.lastError.set(err::kNoSecurity);
            return AflResult::number(err::kNoSecurity);
    }
}

AflResult kivGetStat(Parts& parts, const AflArgs& args) {
    parts.state.lastError.set(err::kUnknownOrder);
    const std::string id = args.text(0);
    if (!checkOrderId(parts, id)) return AflResult::number(err::kUnknownOrder);
    // before the first start there is no book, and so no order
    const auto order = parts.book.find(id);
    if (!order) return AflResult::number(err::kUnknownOrder);
    parts.state.lastError.clear();
    return AflResult::number(order->status);
}

AflResult kivConnection(Parts& parts, const AflArgs& args) {
    parts.state.lastError.clear();
    const auto reconnect = args.integer(0);
    if (!reconnect) {
        parts.state.lastError.set(err::kBadParameter);
        return AflResult::number(err::kBadParameter);
    }
    if (*reconnect > 0) {
        // one hold of the session lock: no start path gets between the logout and the login.
        // The logout leaves `initialised` clear, so the next kivInit runs its start path.
        SessionLock held(parts.state.sessionMutex);
        parts.session.logout(held);
        parts.session.login(held);
    }
    return AflResult::number(parts.state.statusKIV.load());
}

AflResult kivVersion(Parts& parts, const AflArgs&) {
    parts.state.lastError.clear();
    return AflResult::number(abi::kPluginVersion);
}

}  // namespace zelvo::afl
