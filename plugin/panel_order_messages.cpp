/*
 * Handles two panel requests about one order: a cancel and a state question. Both take the ID
 * field, or an empty ID when it is missing, and look the order up in the book. An unknown ID ends
 * a cancel with a panel-only log entry, and a state question with an SND error line.
 */
#include "plugin/panel_order_messages.h"

#include <optional>
#include <string>

#include "plugin/errors.h"
#include "plugin/order_lines.h"
#include "plugin/plugin.h"

namespace zelvo {

void panelCancel(Plugin& plugin, const protocol::PanelMessage& message) {
    const std::string id = message.text("ID").value_or(std::string());
    plugin.log.write("Anulata zlecenia", id, loglevel::kPanelOnly);
    const auto order = plugin.book.find(id);
    if (!order) {
        plugin.log.write("Nie można odnaleźć zlecenia ID=" + id + " ", std::string_view{}, loglevel::kPanelOnly);
        return;
    }
    // the request checks the link state, paces itself and reports its failures
    plugin.orderRequests.sendCancel(order);
}

void panelAskState(Plugin& plugin, const protocol::PanelMessage& message) {
    const std::string id = message.text("ID").value_or(std::string());
    const auto order = plugin.book.find(id);
    if (!order) {
        plugin.panel.sendSnd(err::kUnknownOrder, "Brak zlecenia o żądanym ID");
        return;
    }
    protocol::zelvoOrder answered;
    // A nonzero result sends SND with kActionFailed and leaves the book untouched. On success the
    // answer goes into the book first, then its status is logged.
    if (plugin.orderRequests.sendStatusRequest(order, &answered) != 0) {
        plugin.panel.sendSnd(orderline::kActionFailed, "Nieznany stan zlecenia ID=" + id);
        return;
    }
    plugin.book.reportOrder(answered);
    plugin.log.write("Stan zlecenia ID=" + id + " Status=" + std::to_string(answered.status), std::string_view{},
                     loglevel::kPanelOnly);
}

}  // namespace zelvo
