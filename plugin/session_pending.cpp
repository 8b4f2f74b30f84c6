// Session calls whose work is still to come: they say so in the log and report that nothing was
// done. Each leaves this file when it is built.
#include "plugin/fixml_session.h"
#include "plugin/plugin.h"

namespace zelvo {

int FixmlSession::logout() {
    plugin_.log.write("logout: not available yet");
    return err::kLogout;
}

}  // namespace zelvo
