// kivGetError and kivErrorDescription: the latest failure code and its text.
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"

namespace zelvo::afl {

AflResult kivGetError(Plugin& plugin, const AflArgs&) { return AflResult::number(plugin.lastError.get()); }

AflResult kivErrorDescription(Plugin&, const AflArgs& args) {
    // a code that is no 32-bit number has no text of its own
    const auto code = args.integer(0);
    return AflResult::text(errorDescription(code.value_or(0)));
}

}  // namespace zelvo::afl
