/*
 * Keeps the day's orders in a vector in the order they were added, with two hash indexes that map
 * ordId and ordId2 to sorted positions, and a cache of each order's formatted file line. Add
 * appends and indexes an order. modify's guard calls changed, which re-indexes any changed ID and
 * blanks that order's line. Clear and adoptLoaded replace everything and advance era.
 * appendFileLines formats a blank line only when a save asks for it.
 */
#include "protocol/order_list.h"

#include <algorithm>
#include <utility>

namespace zelvo::protocol {

// lastID_ is left as it is, so nextID after a Clear never hands out a number given before it.
void orderList::Clear() {
    orders_.clear();
    lines_.clear();
    byId_.clear();
    byId2_.clear();
    ++era_;
    countActions_ = 0;
}

const zelvoOrder& orderList::Add(zelvoOrder order) {
    const std::size_t position = orders_.size();
    orders_.push_back(std::move(order));
    // lines_ grows in step with orders_, so both share positions; an empty string marks a line not
    // yet formatted.
    lines_.emplace_back();
    indexAdd(byId_, orders_.back().ordId, position);
    indexAdd(byId2_, orders_.back().ordId2, position);
    return orders_.back();
}

// An empty ID is never indexed, so first can never find it. lower_bound keeps each position list
// ascending; in Add the new position is the largest, so it goes to the end.
void orderList::indexAdd(IdIndex& index, const std::string& id, std::size_t position) {
    if (id.empty()) return;
    std::vector<std::size_t>& positions = index[id];
    positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
}

void orderList::indexRemove(IdIndex& index, const std::string& id, std::size_t position) {
    if (id.empty()) return;
    const auto it = index.find(id);
    if (it == index.end()) return;
    std::vector<std::size_t>& positions = it->second;
    // Drops every copy of the position, then the whole entry once none is left, so first never
    // calls front() on an empty vector.
    positions.erase(std::remove(positions.begin(), positions.end(), position), positions.end());
    if (positions.empty()) index.erase(it);
}

std::optional<std::size_t> orderList::first(const IdIndex& index, std::string_view id) {
    if (id.empty()) return std::nullopt;
    const auto it = index.find(id);
    if (it == index.end()) return std::nullopt;
    return it->second.front();
}

// Only an ID that really changed is moved in its index. The cached line is blanked in every case,
// because any field may have changed.
void orderList::changed(std::size_t position, const std::string& oldId, const std::string& oldId2) {
    const zelvoOrder& order = orders_[position];
    if (order.ordId != oldId) {
        indexRemove(byId_, oldId, position);
        indexAdd(byId_, order.ordId, position);
    }
    if (order.ordId2 != oldId2) {
        indexRemove(byId2_, oldId2, position);
        indexAdd(byId2_, order.ordId2, position);
    }
    lines_[position].clear();
}

void orderList::rebuildIndex() {
    byId_.clear();
    byId2_.clear();
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        indexAdd(byId_, orders_[i].ordId, i);
        indexAdd(byId2_, orders_[i].ordId2, i);
    }
}

std::optional<std::size_t> orderList::positionOfID(std::string_view id) const { return first(byId_, id); }

std::optional<std::size_t> orderList::positionOfID2(std::string_view id) const { return first(byId2_, id); }

const zelvoOrder* orderList::findByID(std::string_view id) const {
    const auto position = positionOfID(id);
    return position ? &orders_[*position] : nullptr;
}

const zelvoOrder* orderList::findByID2(std::string_view id) const {
    const auto position = positionOfID2(id);
    return position ? &orders_[*position] : nullptr;
}

// Starts from 0 and steps by 2: the first call answers 2, the next 4.
int orderList::nextID() {
    lastID_ += 2;
    return lastID_;
}

zelvoOrder orderList::newOrder(const NewOrderFields& fields, int currentDate) {
    return makeNewOrder(fields, nextID(), currentDate);
}

void orderList::adoptLoaded(OrderFileContents contents) {
    orders_ = std::move(contents.orders);
    // Every cached line starts blank, so the first save formats each loaded order.
    lines_.assign(orders_.size(), std::string());
    rebuildIndex();
    ++era_;
    countActions_ = contents.countActions;
    for (const zelvoOrder& order : orders_) {
        // Only orders flagged with localId count. With loaded localIds 7 and 12 and lastID_ 0,
        // lastID_ becomes 12 and the next number is 14.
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

void orderList::appendFileLines(std::string& out) const {
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        // lines_ is mutable, which lets this const method fill the cache.
        std::string& line = lines_[i];
        if (line.empty()) appendOrderFileLine(line, orders_[i]);
        out += line;
        out += "\r\n";
    }
}

}  // namespace zelvo::protocol
