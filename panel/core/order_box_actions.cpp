#include "panel/core/order_box_actions.h"

#include "panel/core/order_look.h"
#include "protocol/panel_message.h"

namespace zelvo::panel {

OrderBoxActions::OrderBoxActions(PanelState& state, Sender send, Scheduler after)
    : state_(state), send_(std::move(send)), after_(std::move(after)) {}

std::optional<std::size_t> OrderBoxActions::cancelTarget() const {
    return popupOpen_ ? state_.cmbOrder.popupOrder() : state_.fmOrderInfo.activeOrder;
}

void OrderBoxActions::setAnulujEnabled(bool enabled) {
    if (anulujEnabled_ == enabled) return;
    anulujEnabled_ = enabled;
    tell();
}

void OrderBoxActions::followCancelTarget() {
    // with no order (an empty box) the item keeps its state
    if (const std::optional<std::size_t> order = cancelTarget())
        setAnulujEnabled(cancellable(state_.Orders.at(*order)));
}

void OrderBoxActions::showDetails() {
    OrderInfoModel& details = state_.fmOrderInfo;
    const std::optional<std::size_t> order = details.activeOrder;
    details.fill(order ? &state_.Orders.at(*order) : nullptr);
    details.show();
}

void OrderBoxActions::cmbOrderSelect() {
    const std::optional<std::size_t> order = state_.cmbOrder.selectedOrder();
    if (!order) return;
    OrderInfoModel& details = state_.fmOrderInfo;
    details.activeOrder = order;
    followCancelTarget();
    if (details.visible()) details.fill(&state_.Orders.at(*order));
}

void OrderBoxActions::cmbOrderPick(int item) {
    state_.cmbOrder.select(item);
    cmbOrderSelect();
}

void OrderBoxActions::popOrderPopup() {
    state_.cmbOrder.capturePopupOrder();
    popupOpen_ = true;
    followCancelTarget();
}

void OrderBoxActions::popOrderClosed() {
    popupOpen_ = false;
    followCancelTarget();
}

void OrderBoxActions::Informacje2Click() {
    state_.fmOrderInfo.activeOrder = state_.cmbOrder.popupOrder();
    // filled also when it already shows: it may show the order an ORDER line selected meanwhile
    showDetails();
}

void OrderBoxActions::Odwie1Click() {
    if (const std::optional<std::size_t> order = state_.cmbOrder.popupOrder())
        send_(protocol::msg::askState(state_.Orders.at(*order).ordId));
}

void OrderBoxActions::Anuluj1Click() {
    const std::optional<std::size_t> order = state_.cmbOrder.popupOrder();
    if (!order) return;
    // the order as it stands now: an ORDER line may have finished it while the menu was open
    const protocol::zelvoOrder& o = state_.Orders.at(*order);
    if (cancellable(o)) send_(protocol::msg::cancel(o.ordId));
}

void OrderBoxActions::Anulujwszystkie1Click() {
    if (!Anulujwszystkie1Enabled()) return;
    for (const protocol::zelvoOrder& o : state_.Orders.orders())
        if (cancellable(o)) cancelQueue_.push_back(o.ordId);
    if (cancelQueue_.empty()) return;
    tell();
    cancelNext();
}

void OrderBoxActions::cancelNext() {
    send_(protocol::msg::cancel(cancelQueue_.front()));
    cancelQueue_.pop_front();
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

void OrderBoxActions::Informacje1Click() {
    InfoWindowModel& window = state_.fmInfo;
    window.setLines(state_.info);
    window.show();
    window.raise();
}

void OrderBoxActions::Zlecenie1Click() { state_.fmOrder.show(); }

}  // namespace zelvo::panel
