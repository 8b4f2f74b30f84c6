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
#include "panel/core/info_window_model.h"
#include "panel/core/instrument_rows.h"
#include "panel/core/manual_order_model.h"
#include "panel/core/order_box.h"
#include "panel/core/order_info_model.h"
#include "panel/core/panel_order_list.h"
#include "panel/core/sound_player.h"
#include "platform/clock.h"

namespace zelvo::panel {

// Link state the panel assumes until the library reports one: disconnected.
inline constexpr int kStatusKIVAtStart = 2;

struct PanelState {
    PanelState(platform::Clock& clock, SoundPlayer& player) : Orders(clock), sounds(player) {}

    PanelOrderList Orders;
    OrderBox cmbOrder;
    OrderInfoModel fmOrderInfo;
    InstrumentRows lvAktywne;
    std::deque<std::string> info;  // order reports, newest first
    InfoWindowModel fmInfo;
    int statusKIV = kStatusKIVAtStart;
    AlertWindowModel fmError;
    bool limitWarned = false;  // the daily limit was announced; never cleared
    ManualOrderModel fmOrder;
    AccountsWindowModel fmAccounts;
    SoundAlerts sounds;

    // Today's orders from the order file (a file that cannot be opened leaves the list as it
    // is) and the order box as at start: empty texts, the list's last order on top, nothing
    // selected. The details window's order index no longer names the order it was taken for.
    void loadOrders() {
        Orders.LoadFromFile();
        fmOrderInfo.activeOrder.reset();
        cmbOrder.rebuild(Orders.count());
    }
};

}  // namespace zelvo::panel
