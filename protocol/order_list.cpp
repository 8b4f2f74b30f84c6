#include "protocol/order_list.h"

#include <algorithm>
#include <utility>

namespace zelvo::protocol {

void orderList::Clear() {
    orders_.clear();
    countActions_ = 0;
}

zelvoOrder& orderList::Add(zelvoOrder order) {
    orders_.push_back(std::move(order));
    return orders_.back();
}

zelvoOrder* orderList::findByID(std::string_view id) {
    return const_cast<zelvoOrder*>(std::as_const(*this).findByID(id));
}

const zelvoOrder* orderList::findByID(std::string_view id) const {
    if (id.empty()) {
        return nullptr;
    }
    const auto it = std::find_if(orders_.begin(), orders_.end(), [&](const zelvoOrder& o) { return o.ordId == id; });
    return it == orders_.end() ? nullptr : &*it;
}

zelvoOrder* orderList::findByID2(std::string_view id) {
    return const_cast<zelvoOrder*>(std::as_const(*this).findByID2(id));
}

const zelvoOrder* orderList::findByID2(std::string_view id) const {
    if (id.empty()) {
        return nullptr;
    }
    const auto it = std::find_if(orders_.begin(), orders_.end(), [&](const zelvoOrder& o) { return o.ordId2 == id; });
    return it == orders_.end() ? nullptr : &*it;
}

int orderList::nextID() {
    lastID_ += 2;
    return lastID_;
}

zelvoOrder orderList::newOrder(const NewOrderFields& fields, int currentDate) {
    return makeNewOrder(fields, nextID(), currentDate);
}

void orderList::adoptLoaded(OrderFileContents contents) {
    orders_ = std::move(contents.orders);
    countActions_ = contents.countActions;
    for (const zelvoOrder& order : orders_) {
        if (order.has(orderBit::localId)) {
            lastID_ = std::max(lastID_, order.localId);
        }
    }
}

OrderFileContents orderList::fileContents(int currentDate, std::vector<TickerEntry> tickers) const {
    OrderFileContents contents;
    contents.date = currentDate;
    contents.countActions = countActions_;
    contents.orders = orders_;
    contents.tickers = std::move(tickers);
    return contents;
}

}  // namespace zelvo::protocol
