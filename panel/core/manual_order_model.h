#pragma once
// What the command handlers write into the manual order window: its instrument list (sorted), its
// account list, each without repeats, and its status line with the line's colour; and whether the
// window shows. Its window follows the changes it is told of.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/core/panel_colours.h"

namespace zelvo::panel {

class ManualOrderModel {
public:
    // Shown: the window is to show and come to the front (told on every request); Hidden: the
    // user closed it.
    enum class Change { Tickers, Accounts, Status, Shown, Hidden };
    using Listener = std::function<void(Change change)>;

    // Adds the instrument at its sorted place unless the list holds it (letter case aside).
    void addItem(std::string_view ticker);
    // Adds the account at the end unless the list holds it (letter case aside).
    void addAccount(std::string_view account);
    // The status line under the order buttons.
    void setStatus(std::string_view text, std::uint32_t colour);
    // Empties the status line before an order goes out (its colour stays).
    void clearStatus() { setStatus({}, statusColour_); }

    bool visible() const { return visible_; }
    void show() {
        visible_ = true;
        tell(Change::Shown);
    }
    void hide() {
        if (!visible_) return;
        visible_ = false;
        tell(Change::Hidden);
    }

    const std::vector<std::string>& tickers() const { return tickers_; }
    const std::vector<std::string>& accounts() const { return accounts_; }
    const std::string& statusText() const { return statusText_; }
    std::uint32_t statusColour() const { return statusColour_; }

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void tell(Change change) const {
        if (listener_) listener_(change);
    }

    std::vector<std::string> tickers_;
    std::vector<std::string> accounts_;
    std::string statusText_;
    std::uint32_t statusColour_ = 0;
    bool visible_ = false;
    Listener listener_;
};

}  // namespace zelvo::panel
