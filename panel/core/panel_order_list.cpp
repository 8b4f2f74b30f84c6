/*
 * Keeps the panel's order list in step with the library. loadFromFile replaces the list from
 * today's order file. takeOrderLine matches an incoming ORDER record to a stored one, first by
 * ordId and then by ordId2, and either refills the match field by field or appends a new record.
 */
#include "panel/core/panel_order_list.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace zelvo::panel {

using protocol::zelvoOrder;
namespace orderBit = protocol::orderBit;

void refill(zelvoOrder& stored, const zelvoOrder& fresh) {
    // take copies one field and sets its bit. A field whose bit is absent in fresh keeps its
    // stored value and presence bit.
    const auto take = [&](std::uint32_t bit, auto zelvoOrder::*field) {
        if (fresh.has(bit)) {
            stored.*field = fresh.*field;
            stored.present |= bit;
        }
    };
    take(orderBit::ordId, &zelvoOrder::ordId);
    take(orderBit::ordId2, &zelvoOrder::ordId2);
    take(orderBit::price, &zelvoOrder::price);
    take(orderBit::stopPrice, &zelvoOrder::stopPrice);
    take(orderBit::instrumentId, &zelvoOrder::instrumentId);
    take(orderBit::ordType, &zelvoOrder::ordType);
    take(orderBit::status, &zelvoOrder::status);
    take(orderBit::tradeDate, &zelvoOrder::tradeDate);
    // filled is copied under the filledFromAnswer bit.
    take(orderBit::filledFromAnswer, &zelvoOrder::filled);
    take(orderBit::validUntil, &zelvoOrder::validUntil);
}

protocol::OrderFileStatus PanelOrderList::loadFromFile() {
    protocol::OrderFileLoad load = protocol::loadOrderFile(
        protocol::kOrderFileName, clock_.localNow().dateNumber(), protocol::OrderFileReader::Panel);
    // Only Missing keeps the old list; every other status replaces it with what was loaded.
    if (load.status != protocol::OrderFileStatus::Missing) {
        list_.adoptLoaded(std::move(load.contents));
    }
    return load.status;
}

PanelOrderList::Placed PanelOrderList::takeOrderLine(const zelvoOrder& fresh) {
    std::optional<std::size_t> known = list_.positionOfID(fresh.ordId);
    if (!known) {
        known = list_.positionOfID2(fresh.ordId2);
    }
    if (!known) {
        list_.Add(fresh);
        // Orders are only appended, so the new record's index is count minus one.
        return {list_.count() - 1, true};
    }
    list_.modify(*known, [&fresh](zelvoOrder& stored) { refill(stored, fresh); });
    return {*known, false};
}

}  // namespace zelvo::panel
