// kivAskStat: the state of an order as the trading application tells it now.
#include <string>

#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/argument_checks.h"
#include "protocol/command_texts.h"

namespace zelvo::afl {

AflResult kivAskStat(Plugin& plugin, const AflArgs& args) {
    const auto refused = AflResult::number(err::kUnknownOrder);
    if (plugin.panel.probePanel() != 0 || plugin.checkState() != 0) return refused;
    const std::string id = args.text(0);
    if (!checkOrderId(plugin, id)) return refused;
    plugin.lastError.set(err::kUnknownOrder);
    if (plugin.testFlags.load() & kTestFlagTest) {
        plugin.log.write("W trybie testowym nie jest pobierny stan zlecenia!", "", loglevel::kPanelOnly);
        plugin.lastError.clear();
        return AflResult::number(0);
    }
    const auto order = plugin.book.find(id);
    if (!order) {
        plugin.log.write("Nieznane zlecenie", "", loglevel::kUser);
        return refused;
    }
    protocol::zelvoOrder answered;
    if (plugin.orderRequests.sendStatusRequest(order, &answered) != 0) {
        plugin.panel.sendSnd(protocol::snd::kActionFailed, "Nieznany stan zlecenia ID=" + id);
        return refused;
    }
    plugin.log.write("Stan zlecenia ID=" + id + " Status=" + std::to_string(answered.status), "",
                     loglevel::kPanelOnly);
    return AflResult::number(answered.status);
}

}  // namespace zelvo::afl
