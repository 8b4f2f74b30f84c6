// kivAskStat: the state of an order as the trading application tells it now.
#include <string>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/order_requests.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"
#include "plugin/requests/parts.h"
#include "plugin/requests/state_check.h"
#include "protocol/command_texts.h"

namespace zelvo::afl {

// Asks the trading application for the order's current status instead of reading the stored one,
// and returns that status number; each refusal returns kUnknownOrder.
AflResult kivAskStat(Parts& parts, const AflArgs& args) {
    const auto refused = AflResult::number(err::kUnknownOrder);
    // A failed panel probe or a failed state check refuses before the order id is even read.
    if (parts.panel.probePanel() != 0 || checkState(parts) != 0) return refused;
    const std::string id = args.text(0);
    if (!checkOrderId(parts, id)) return refused;
    // Set before the test-mode branch and the lookup, so the unknown-order and failed-request
    // refusals below leave kUnknownOrder in lastError.
    parts.state.lastError.set(err::kUnknownOrder);
    // In test mode nothing is asked: the function logs to the panel only, clears the error and
    // returns 0.
    if (parts.state.testFlags.load() & kTestFlagTest) {
        parts.log.write("W trybie testowym nie jest pobierny stan zlecenia!", "", loglevel::kPanelOnly);
        parts.state.lastError.clear();
        return AflResult::number(0);
    }
    const auto order = parts.book.find(id);
    if (!order) {
        parts.log.write("Nieznane zlecenie", "", loglevel::kUser);
        return refused;
    }
    protocol::zelvoOrder answered;
    // sendStatusRequest fills answered; a nonzero result is reported to the panel as a failed
    // action.
    if (parts.orderRequests.sendStatusRequest(order, &answered) != 0) {
        parts.panel.sendSnd(protocol::snd::kActionFailed, "Nieznany stan zlecenia ID=" + id);
        return refused;
    }
    parts.log.write("Stan zlecenia ID=" + id + " Status=" + std::to_string(answered.status), "",
                    loglevel::kPanelOnly);
    return AflResult::number(answered.status);
}

}  // namespace zelvo::afl
