#pragma once
// The panel's state that the command handlers write and the windows show: today's orders with
// the order box and the order-details window, the instrument rows, the order reports with the
// information window, the link state with the alert window, the daily-limit warning, the manual
// order window's lists, the accounts window and the alert sounds with the silence item. Used on
// the UI thread only.
#include <deque>
#include <string>

#include "panel/core/accounts_window_model.h"
#include "panel/core/alert_window_model.h"
#include "panel/core/information_window_model.h"
#include "panel/core/instrument_rows.h"
#include "panel/core/manual_order_model.h"
#include "panel/core/order_box.h"
#include "panel/core/order_details_model.h"
#include "panel/core/panel_order_list.h"
#include "panel/core/sound_player.h"
#include "platform/clock.h"

namespace zelvo::panel {

// Link state the panel assumes until the library reports one: disconnected.
inline constexpr int kLinkStatusAtStart = 2;

struct PanelState {
    PanelState(platform::Clock& clock, SoundPlayer& player) : orders(clock), sounds(player) {}

    PanelOrderList orders;
    OrderBox orderBox;
    OrderDetailsModel orderDetails;
    InstrumentRows instruments;
    std::deque<std::string> orderReports;  // newest first
    InformationWindowModel information;
    int linkStatus = kLinkStatusAtStart;
    AlertWindowModel alert;
    bool limitWarned = false;  // the daily limit was announced; never cleared
    ManualOrderModel manualOrder;
    AccountsWindowModel accounts;
    SoundAlerts sounds;

    // Today's orders from the order file (a file that cannot be opened leaves the list as it
    // is) and the order box as at start: empty texts, the list's last order on top, nothing
    // selected. The details window's order index no longer names the order it was taken for.
    void loadOrders() {
        orders.loadFromFile();
        orderDetails.shownOrder.reset();
        orderBox.rebuild(orders.count());
    }
};

}  // namespace zelvo::panel
