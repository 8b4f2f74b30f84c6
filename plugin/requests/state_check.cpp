/*
 * Vets the link state before an order action: the first matching case, in the order not logged in,
 * off-line, disconnected, logged out, sets lastError and queues its ERR line, and the result is
 * then 1, else 0.
 */
#include "plugin/requests/state_check.h"

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/parts.h"

namespace zelvo {

int checkState(Parts& parts) {
    const int s = parts.state.statusKIV.load();
    int code = 0;
    const char* line = nullptr;
    if (!(s & kiv::kLoggedIn)) {
        code = err::kNotLoggedIn;
        line = "ERR Plugin nie zalogowany!Q";
    } else if (s & kiv::kOffline) {
        code = err::kOffline;
        line = "ERR Plugin OFF-LINE!Q";
    } else if (s & kiv::kDisconnected) {
        code = err::kDisconnected;
        line = "ERR Plugin odłączony od KIV!Q";
    } else if (s & kiv::kLoggedOut) {
        code = err::kLoggedOut;
        line = "ERR Plugin wylogowany!Q";
    }
    // No refusing bit is set, so lastError is left as it was.
    if (!line) return 0;
    parts.state.lastError.set(code);
    parts.panel.queueCommand(line);
    return 1;
}

}  // namespace zelvo
