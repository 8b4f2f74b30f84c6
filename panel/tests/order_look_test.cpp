// How the order box draws an order: the status's style, colour and icon by the side.
#include <gtest/gtest.h>

#include "panel/core/order_look.h"
#include "panel/core/panel_colours.h"

using namespace zelvo::panel;
using zelvo::protocol::zelvoOrder;

namespace {

TEST(OrderLook, StatusChoosesStyleColourAndIconTheSideOnlyTheColour) {
    struct Case {
        int status;
        int side;
        OrderLook look;
    };
    const Case cases[] = {
        // accepted and active are black whatever the side: a buy is not green
        {1, 1, {FontStyle::Bold, kBlack, 0}},
        {4, 2, {FontStyle::Bold, kBlack, 0}},
        {2, 1, {FontStyle::Plain, kGreen, 2}},
        {2, 2, {FontStyle::Plain, kRed, 2}},
        {128, 2, {FontStyle::Plain, kRed, 2}},
        {8, 1, {FontStyle::Bold, kGrey, 1}},
        {16, 2, {FontStyle::Italic, kGrey, 4}},
        {64, 1, {FontStyle::Italic, kGrey, 5}},
        // any other status, none at all included: italic in the side's colour
        {0, 1, {FontStyle::Italic, kGreen, 3}},
        {0, 2, {FontStyle::Italic, kRed, 3}},
        {32, 1, {FontStyle::Italic, kGreen, 3}},
        {256, 2, {FontStyle::Italic, kRed, 3}},
        // a side that is neither buy nor sell counts as a sell
        {2, 0, {FontStyle::Plain, kRed, 2}},
    };
    for (const Case& c : cases) {
        zelvoOrder order;
        order.status = c.status;
        order.side = c.side;
        EXPECT_EQ(orderLook(order), c.look) << "status " << c.status << " side " << c.side;
    }
}

TEST(OrderLook, AnExecutedOrderWithNothingOpenIsDrawnPlainWithIconTwo) {
    zelvoOrder order;
    order.status = 2;
    order.side = 1;
    order.quantity = 10;
    order.filled = 10;
    EXPECT_EQ(orderLook(order), (OrderLook{FontStyle::Plain, kGreen, 2}));
    EXPECT_FALSE(cancellable(order));
}

}  // namespace
