#pragma once
// The order-details window as a model: whether it shows, the order it shows (`shownOrder`, an
// index into the panel's order list) and its grid of labels and values. Its window follows the changes it is told of.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "protocol/zelvo_order.h"

namespace zelvo::panel {

inline constexpr char kOrderDetailsCaption[] = "Informacje o zleceniu";
inline constexpr std::size_t kOrderDetailsRows = 12;

class OrderDetailsModel {
public:
    // Shown: the window is to show and come to the front (told on every request); Hidden: the
    // user closed it; Grid: the cells changed.
    enum class Change { Shown, Hidden, Grid };
    using Listener = std::function<void(Change change)>;
    using Column = std::array<std::string, kOrderDetailsRows>;

    OrderDetailsModel();

    // The order shown, none at start and after the order list was read again.
    std::optional<std::size_t> shownOrder;

    bool visible() const { return visible_; }
    void show();
    void hide();

    // Writes the labels, and with an order its values; without one the values stay as they were.
    void fill(const protocol::zelvoOrder* order);

    const Column& labels() const { return labels_; }
    const Column& values() const { return values_; }

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void tell(Change change) const {
        if (listener_) listener_(change);
    }

    bool visible_ = false;
    Column labels_;
    Column values_;
    Listener listener_;
};

}  // namespace zelvo::panel
