/*
 * Two stateless functions over one order that read only its status, side, quantity and filled
 * fields. One decides whether a cancel may still be offered. The other picks the font, colour and
 * icon index the order is drawn with.
 */
#include "panel/core/order_look.h"

#include "panel/core/panel_colours.h"

namespace zelvo::panel {

namespace status = protocol::orderStatus;

bool cancellable(const protocol::zelvoOrder& order) {
    switch (order.status) {
    case status::accepted:
    case status::active:
    case status::modified: return true;
    // An executed order stays cancellable only while filled differs from quantity. For example,
    // quantity 100 with 40 filled is cancellable; 100 with 100 filled is not.
    case status::executed: return order.quantity != order.filled;
    default: return false;
    }
}

OrderLook orderLook(const protocol::zelvoOrder& order) {
    const std::uint32_t sideColour = order.side == 1 ? kGreen : kRed;
    switch (order.status) {
    case status::accepted:
    case status::active: return {FontStyle::Bold, kBlack, 0};
    case status::executed:
    case status::modified: return {FontStyle::Plain, sideColour, 2};
    case status::cancelled: return {FontStyle::Bold, kGrey, 1};
    case status::rejected: return {FontStyle::Italic, kGrey, 4};
    case status::archived: return {FontStyle::Italic, kGrey, 5};
    default: return {FontStyle::Italic, sideColour, 3};
    }
}

}  // namespace zelvo::panel
