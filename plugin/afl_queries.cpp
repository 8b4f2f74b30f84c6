// Query and setting functions of the formulas.
#include "plugin/afl_functions.h"
#include "plugin/host_abi.h"
#include "plugin/plugin.h"

namespace zelvo::afl {

AflResult kivVersion(Plugin& plugin, const AflArgs&) {
    plugin.lastError.set(0);
    return AflResult::number(abi::kPluginVersion);
}

}  // namespace zelvo::afl
