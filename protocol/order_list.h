#pragma once
// The book of today's orders. No lock of its own: the library guards it with its state lock,
// the panel uses it on its UI thread only.
#include <cstddef>
#include <string_view>
#include <vector>

#include "protocol/order_file.h"
#include "protocol/zelvo_order.h"

namespace zelvo::protocol {

class orderList {
public:
    // Every order gone and countActions 0. lastID is kept: numbers already handed out stay used.
    void Clear();

    // Appends the order; the list owns it from then on. The reference stays valid until the next
    // Add or Clear.
    zelvoOrder& Add(zelvoOrder order);

    // The first order whose ordId (ordId2) equals `id` byte for byte; none for an empty `id`, so
    // an order without an ID is never found by accident. Valid until the next Add or Clear.
    zelvoOrder* findByID(std::string_view id);
    const zelvoOrder* findByID(std::string_view id) const;
    zelvoOrder* findByID2(std::string_view id);
    const zelvoOrder* findByID2(std::string_view id) const;

    std::size_t count() const { return orders_.size(); }
    const std::vector<zelvoOrder>& orders() const { return orders_; }
    zelvoOrder& at(std::size_t index) { return orders_.at(index); }

    // Today's count of order operations.
    int countActions() const { return countActions_; }
    void setCountActions(int count) { countActions_ = count; }
    void addAction() { ++countActions_; }

    // lastID: 0 at start, advanced by 2 for every new order record and every request that needs
    // a number of its own; nextID answers the advanced value.
    int lastID() const { return lastID_; }
    int nextID();

    // A new order record numbered with nextID(); not yet in the list (it enters with its first
    // valid answer).
    zelvoOrder newOrder(const NewOrderFields& fields, int currentDate);

    // Replaces the orders by those of a load and takes its countActions. lastID is raised to the
    // largest loaded localId, so orders placed after a restart never share a number with a
    // loaded one.
    void adoptLoaded(OrderFileContents contents);

    // What a save writes: this list with the given date and ticker block.
    OrderFileContents fileContents(int currentDate, std::vector<TickerEntry> tickers) const;

private:
    std::vector<zelvoOrder> orders_;
    int countActions_ = 0;
    int lastID_ = 0;
};

}  // namespace zelvo::protocol
