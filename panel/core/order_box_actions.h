#pragma once
// What the user does with the order box and its menus: picking an order, the pop-up menu
// ("Informacje", "Odśwież", "Anuluj"), "Anuluj wszystkie", the order reports and the manual order
// window of the main menu. The windows forward the clicks and show the state.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "panel/core/panel_state.h"

namespace zelvo::panel {

// The spacing of the cancels of "Anuluj wszystkie".
inline constexpr std::chrono::milliseconds kCancelAllSpacing{125};

class OrderBoxActions {
public:
    // A CM_ message to the library.
    using Sender = std::function<void(std::string_view message)>;
    // Runs `work` once, `delay` from now, on the UI thread.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;

    OrderBoxActions(PanelState& state, Sender send, Scheduler after);

    // The selection's work, after an ORDER line selected the top item and after the user's pick:
    // the selected order becomes the details window's order, "Anuluj" follows whether it can be
    // cancelled, and a visible details window shows it.
    void followSelection();
    // The user picked an item of the box.
    void pick(int item);

    // The pop-up menu opens over the box: its three items act on the order selected now, even
    // when an ORDER line moves the selection while the menu is open; "Anuluj" follows that order.
    void menuOpened();
    void menuClosed();

    void showOrderDetails();   // the pop-up's order in the details window
    void refreshOrderState();  // CM_ASK_STATE for the pop-up's order
    void cancelOrder();        // CM_CANCEL for the pop-up's order, when it can be cancelled

    // CM_CANCEL for every order that can be cancelled, in list order, one every 125 ms. The IDs
    // are taken at the click; the item is disabled until 125 ms after the last message.
    void cancelAllOrders();
    // The order reports in the information window.
    void showOrderReports();
    // The manual order window.
    void showManualOrder();

    bool cancelEnabled() const { return cancelEnabled_; }
    bool cancelAllEnabled() const { return cancelQueue_.empty() && !cancelTail_; }

    // Told when the enabled state of "Anuluj" or "Anuluj wszystkie" changes.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    // The order "Anuluj" is for: the pop-up's while it is open, else the details window's.
    std::optional<std::size_t> cancelTarget() const;
    void followCancelTarget();
    void setCancelEnabled(bool enabled);
    void showDetails();
    void cancelNext();
    void tell() const {
        if (listener_) listener_();
    }

    PanelState& state_;
    Sender send_;
    Scheduler after_;
    bool cancelEnabled_ = true;
    bool popupOpen_ = false;
    std::deque<std::string> cancelQueue_;  // IDs of "Anuluj wszystkie" still to send
    bool cancelTail_ = false;              // the wait after the last one
    std::function<void()> listener_;
};

}  // namespace zelvo::panel
