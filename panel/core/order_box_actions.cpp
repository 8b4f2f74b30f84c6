/*
 * Carries out the order box's menu clicks against the shared PanelState, sending CM_ messages
 * through the sender. The pop-up's order is captured when the menu opens; while the menu is open
 * "Anuluj" follows that order, otherwise the details window's order. "Anuluj wszystkie" queues the
 * IDs of cancellable orders and sends them one at a time through the scheduler. The item stays
 * disabled until the last spacing has passed.
 */
#include "panel/core/order_box_actions.h"

#include "panel/core/order_look.h"
#include "protocol/panel_message.h"

namespace zelvo::panel {

OrderBoxActions::OrderBoxActions(PanelState& state, Sender send, Scheduler after)
    : state_(state), send_(std::move(send)), after_(std::move(after)) {}

std::optional<std::size_t> OrderBoxActions::cancelTarget() const {
    return popupOpen_ ? state_.orderBox.popupOrder() : state_.orderDetails.shownOrder;
}

void OrderBoxActions::setCancelEnabled(bool enabled) {
    if (cancelEnabled_ == enabled) return;
    cancelEnabled_ = enabled;
    tell();
}

void OrderBoxActions::followCancelTarget() {
    // with no order (an empty box) the item keeps its state
    if (const std::optional<std::size_t> order = cancelTarget())
        setCancelEnabled(cancellable(state_.orders.at(*order)));
}

void OrderBoxActions::showDetails() {
    OrderDetailsModel& details = state_.orderDetails;
    const std::optional<std::size_t> order = details.shownOrder;
    // With no shown order, the labels are reset and the old values stay.
    details.fill(order ? &state_.orders.at(*order) : nullptr);
    details.show();
}

void OrderBoxActions::followSelection() {
    const std::optional<std::size_t> order = state_.orderBox.selectedOrder();
    if (!order) return;
    OrderDetailsModel& details = state_.orderDetails;
    // Set before followCancelTarget, which reads shownOrder while the pop-up is closed.
    details.shownOrder = order;
    followCancelTarget();
    if (details.visible()) details.fill(&state_.orders.at(*order));
}

void OrderBoxActions::pick(int item) {
    state_.orderBox.select(item);
    followSelection();
}

void OrderBoxActions::menuOpened() {
    state_.orderBox.capturePopupOrder();
    popupOpen_ = true;
    followCancelTarget();
}

void OrderBoxActions::menuClosed() {
    popupOpen_ = false;
    followCancelTarget();
}

void OrderBoxActions::showOrderDetails() {
    state_.orderDetails.shownOrder = state_.orderBox.popupOrder();
    // filled also when it already shows: it may show the order an ORDER line selected meanwhile
    showDetails();
}

void OrderBoxActions::refreshOrderState() {
    if (const std::optional<std::size_t> order = state_.orderBox.popupOrder())
        send_(protocol::msg::askState(state_.orders.at(*order).ordId));
}

void OrderBoxActions::cancelOrder() {
    const std::optional<std::size_t> order = state_.orderBox.popupOrder();
    if (!order) return;
    // the order as it stands now: an ORDER line may have finished it while the menu was open
    const protocol::zelvoOrder& o = state_.orders.at(*order);
    if (cancellable(o)) send_(protocol::msg::cancel(o.ordId));
}

void OrderBoxActions::cancelAllOrders() {
    if (!cancelAllEnabled()) return;
    for (const protocol::zelvoOrder& o : state_.orders.orders())
        if (cancellable(o)) cancelQueue_.push_back(o.ordId);
    if (cancelQueue_.empty()) return;
    // Tells the listener that "Anuluj wszystkie" is now disabled.
    tell();
    cancelNext();
}

void OrderBoxActions::cancelNext() {
    send_(protocol::msg::cancel(cancelQueue_.front()));
    cancelQueue_.pop_front();
    // cancelTail_ keeps the item disabled during the wait after the last send, when the queue is
    // already empty; the scheduled work clears it and tells the listener. With 3 IDs the sends
    // come at 0, 125 and 250 ms, and the item returns at 375 ms.
    cancelTail_ = cancelQueue_.empty();
    after_(kCancelAllSpacing, [this] {
        if (!cancelQueue_.empty()) {
            cancelNext();
            return;
        }
        cancelTail_ = false;
        tell();
    });
}

void OrderBoxActions::showOrderReports() {
    InformationWindowModel& window = state_.information;
    window.setLines(state_.orderReports);
    window.show();
    window.raise();
}

void OrderBoxActions::showManualOrder() { state_.manualOrder.show(); }

}  // namespace zelvo::panel
