#pragma once
// How an order looks in the order box, and whether it can still be cancelled: the two rules the
// box's drawing, its pop-up and "cancel all" share.
#include <cstdint>

#include "protocol/zelvo_order.h"

namespace zelvo::panel {

// Status 1, 4 or 128, or 2 with part of the quantity still open.
bool cancellable(const protocol::zelvoOrder& order);

enum class FontStyle { Plain, Bold, Italic };

struct OrderLook {
    FontStyle style = FontStyle::Plain;
    std::uint32_t colour = 0;  // 0xRRGGBB
    int icon = 0;              // picture of the order icons, 0..5
    friend bool operator==(const OrderLook&, const OrderLook&) = default;
};

// Green for a buy, red for any other side; then by status: 1, 4 bold black (0); 2, 128 plain
// side colour (2); 8 bold grey (1); 16 italic grey (4); 64 italic grey (5); any other italic side
// colour (3).
OrderLook orderLook(const protocol::zelvoOrder& order);

}  // namespace zelvo::panel
