#pragma once
// The panel's copy of the library's book of today's orders: filled from the order file at start
// and at the change of day, kept up to date by ORDER lines. Used on the UI thread only. Records
// are referred to by their index: orders are only appended, or all cleared.
#include <cstddef>
#include <vector>

#include "platform/clock.h"
#include "protocol/order_file.h"
#include "protocol/order_list.h"
#include "protocol/zelvo_order.h"

namespace zelvo::panel {

// Copies into `stored` each of ordId, ordId2, instrumentId, price, stopPrice, ordType, status,
// tradeDate, filled and validUntil whose bit is set in `fresh`, and sets that bit. Nothing else
// is copied and nothing compared (the library's merge is another rule).
void refill(protocol::zelvoOrder& stored, const protocol::zelvoOrder& fresh);

class PanelOrderList {
public:
    // `clock` gives today's date for loads.
    explicit PanelOrderList(platform::Clock& clock) : clock_(clock) {}

    void clear() { list_.Clear(); }

    // Reads "orders_list.txt" of the current folder: orders still of today, also from a file of
    // another day (then countActions is 0). A file that cannot be opened leaves the list as it
    // is; any other load replaces it.
    protocol::OrderFileStatus loadFromFile();

    // Where an ORDER line's record went.
    struct Placed {
        std::size_t index = 0;
        bool added = false;
    };
    // The record of an ORDER line: the known order with its ordId, else (with no such ordId, or
    // none) the one with its ordId2, is refilled from it; an order found by neither is added.
    Placed takeOrderLine(const protocol::zelvoOrder& fresh);

    std::size_t count() const { return list_.count(); }
    const std::vector<protocol::zelvoOrder>& orders() const { return list_.orders(); }
    const protocol::zelvoOrder& at(std::size_t index) const { return list_.orders().at(index); }

    int countActions() const { return list_.countActions(); }
    void setCountActions(int count) { list_.setCountActions(count); }

private:
    platform::Clock& clock_;
    protocol::orderList list_;
};

}  // namespace zelvo::panel
