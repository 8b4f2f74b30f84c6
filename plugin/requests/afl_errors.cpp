// kivGetError and kivErrorDescription: the latest failure code and its text.
#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/parts.h"

namespace zelvo::afl {

AflResult kivGetError(Parts& parts, const AflArgs&) { return AflResult::number(parts.state.lastError.get()); }

AflResult kivErrorDescription(Parts&, const AflArgs& args) {
    // a code that is no 32-bit number has no text of its own
    const auto code = args.integer(0);
    return AflResult::text(errorDescription(code.value_or(0)));
}

}  // namespace zelvo::afl
