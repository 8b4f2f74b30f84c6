// The guard: a status question when no heartbeat came for a whole pass, and the change of day.
#include "plugin/base/module_state.h"
#include "plugin/fixml/execution_reports.h"
#include "plugin/fixml/fixml_session.h"

namespace zelvo {

bool FixmlSession::orderRequestUnderWay() {
    // only a look: taking the flag, even for a moment, could refuse an order coming in then; the
    // question itself waits for the exchange lock like every other exchange
    return state_.syncBusy.held();
}

void FixmlSession::guardThread(std::uint32_t startTick) {
    FixmlTransport& transport = transport_;
    std::uint32_t passStart = startTick;
    while (!transport.stopFlag.load()) {
        if (!transport.waitGuardPass(passStart, kGuardPassMs)) break;
        if (transport.heartbeatFlag.load() && !orderRequestUnderWay()) {
            // an unanswered question stops the session's threads, this one included
            if (requestStatus() == err::kLogout) break;
        }
        transport.heartbeatFlag.store(true);
        // a later day empties the book and clears the order times, once
        orders_.checkDayChange(state_.clock().localNow().dateNumber());
        passStart = state_.clock().tickMs();  // before the count: a test moves the clock on it
        ++guardPasses_;
    }
}

}  // namespace zelvo
