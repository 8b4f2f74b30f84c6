#pragma once
// The main window's order box as a model: its items top-first, each bound to one order of the
// panel's order list by the order's index there (never by a pointer into it), with its text, and
// the selected item. The widget follows the changes it is told of.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/zelvo_order.h"

namespace zelvo::panel {

// The text of an order's item: ticker, side (with the validity's suffix), quantity, price and
// activation, as "%s %s %d %s %s"; "ABC BUY  10 PKC " for a whole-day market buy of 10.
std::string orderItemText(const protocol::zelvoOrder& order);

class OrderBox {
public:
    struct Item {
        std::size_t order = 0;  // index in the order list
        std::string text;
    };

    // What changed, for the view: everything, an item inserted at the top, one item's text, or
    // the selection.
    enum class Change { Reset, InsertedAtTop, TextChanged, Selected };
    using Listener = std::function<void(Change change, int item)>;

    // The box as at start and after the change of day: one item with an empty text for each of
    // `orders` orders, the list's last order on top, nothing selected, no pop-up's order.
    void rebuild(std::size_t orders);

    // Gives the item bound to the order the text; an order without an item gets a new one at the
    // top. Answers the item's place.
    int setText(std::size_t order, std::string text);

    // Selects an item (-1: none).
    void select(int item);

    const std::vector<Item>& items() const { return items_; }
    int selected() const { return selected_; }
    std::optional<int> itemOf(std::size_t order) const;
    // The order of the selected item; none without a selection.
    std::optional<std::size_t> selectedOrder() const;

    // The pop-up menu opens: it is for the order selected now, whatever a later ORDER line
    // selects while it is open. None when nothing is selected.
    void capturePopupOrder() { popupOrder_ = selectedOrder(); }
    std::optional<std::size_t> popupOrder() const { return popupOrder_; }

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void tell(Change change, int item) const {
        if (listener_) listener_(change, item);
    }

    std::vector<Item> items_;
    int selected_ = -1;
    std::optional<std::size_t> popupOrder_;
    Listener listener_;
};

}  // namespace zelvo::panel
