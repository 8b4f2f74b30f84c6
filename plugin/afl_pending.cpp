// Functions whose work is still to come: they say so in the log and answer 0 or the empty
// text. Each leaves this file when it is built.
#include "plugin/afl_functions.h"
#include "plugin/plugin.h"

namespace zelvo::afl {
namespace {

AflResult notAvailable(Plugin& plugin, const char* name, bool text) {
    plugin.log.write(std::string(name) + ": not available yet");
    return text ? AflResult::text("") : AflResult::number(0);
}

}  // namespace

AflResult kivInit(Plugin& p, const AflArgs&) { return notAvailable(p, "kivInit", false); }

}  // namespace zelvo::afl
