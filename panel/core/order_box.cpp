/*
 * Builds the order box's item texts from orders and keeps its items and selection, telling the
 * listener after each change. rebuild binds one item to each order index, with the last order on
 * top. setText then updates an order's item in place, or inserts a new one at the top and shifts
 * the selection so it stays on the same order.
 */
#include "panel/core/order_box.h"

#include "protocol/numbers.h"

namespace zelvo::panel {

namespace {

// "%.10g" whatever the locale: the box shows 120.5 as the library wrote it
std::string priceText(double value) { return protocol::formatGeneral(value, 10); }

bool isPeg(const protocol::zelvoOrder& order) { return order.ordType == "E" || order.ordType == "G"; }

}  // namespace

std::string orderItemText(const protocol::zelvoOrder& order) {
    // The side gets _C for a time, _F for fixing (-1) or _Z for close (-2), then a space. With the
    // joining space, a whole-day buy reads "BUY  " before the quantity.
    std::string side = order.side == 1 ? "BUY" : "SELL ";
    if (order.validUntil > 0) {
        side += "_C";
    } else if (order.validUntil == -1) {
        side += "_F";
    } else if (order.validUntil == -2) {
        side += "_Z";
    }
    side += ' ';

    std::string price;
    // PEG is tested before the price, so a PEG order never shows PKC or PCR whatever its price.
    if (isPeg(order)) {
        price = "PEG";
    } else if (order.price == 0) {
        price = "PKC";
    } else if (order.price == -1) {
        price = "PCR";
    } else {
        price = priceText(order.price);
    }

    // a PEG with limit shows its limit even when it is 0
    std::string activation;
    if (order.ordType == "G" || order.stopPrice != 0) activation = priceText(order.stopPrice);

    std::string text = order.ticker;
    text += ' ';
    text += side;
    text += ' ';
    text += protocol::formatInt(order.quantity);
    text += ' ';
    text += price;
    text += ' ';
    text += activation;
    return text;
}

void OrderBox::rebuild(std::size_t orders) {
    items_.clear();
    items_.reserve(orders);
    // The top item is the last order: with 3 orders the items bind to 2, 1, 0.
    for (std::size_t i = orders; i > 0; --i) items_.push_back({i - 1, {}});
    selected_ = -1;
    popupOrder_.reset();
    tell(Change::Reset, -1);
}

std::optional<std::size_t> OrderBox::selectedOrder() const {
    if (selected_ < 0) return std::nullopt;
    return items_[static_cast<std::size_t>(selected_)].order;
}

std::optional<int> OrderBox::itemOf(std::size_t order) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].order == order) return static_cast<int>(i);
    }
    return std::nullopt;
}

int OrderBox::setText(std::size_t order, std::string text) {
    if (const std::optional<int> item = itemOf(order)) {
        items_[static_cast<std::size_t>(*item)].text = std::move(text);
        tell(Change::TextChanged, *item);
        return *item;
    }
    items_.insert(items_.begin(), Item{order, std::move(text)});
    if (selected_ >= 0) ++selected_;  // the selected item moved down with the others
    tell(Change::InsertedAtTop, 0);
    return 0;
}

void OrderBox::select(int item) {
    // Any value outside -1..size-1 becomes -1, meaning no selection.
    if (item < -1 || item >= static_cast<int>(items_.size())) item = -1;
    selected_ = item;
    tell(Change::Selected, item);
}

}  // namespace zelvo::panel
