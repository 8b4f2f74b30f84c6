#include "plugin/panel_messages.h"

#include "plugin/plugin.h"

namespace zelvo {

void handlePanelMessage(Plugin& plugin, std::string_view message) {
    // The messages are not acted on yet: each is only noted, and acknowledged by the receiver.
    plugin.log.write("Komunikat Interfejsu bez obsługi", message);
}

}  // namespace zelvo
