#pragma once
// The book of today's orders. No lock of its own: the library guards it with its state lock,
// the panel uses it on its UI thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/order_file.h"
#include "protocol/zelvo_order.h"

namespace zelvo::protocol {

class orderList {
public:
    // Every order gone and countActions 0. lastID is kept: numbers already handed out stay used.
    void Clear();

    // Appends the order; the list owns it from then on. The reference stays valid until the next
    // Add or Clear; changes go through modify().
    const zelvoOrder& Add(zelvoOrder order);

    // The first order whose ordId (ordId2) equals `id` byte for byte; none for an empty `id`, so
    // an order without an ID is never found by accident. Answered from an index, in constant
    // time, also when several orders share the ID. Valid until the next Add, Clear or modify.
    const zelvoOrder* findByID(std::string_view id) const;
    const zelvoOrder* findByID2(std::string_view id) const;
    // The same as positions in list order.
    std::optional<std::size_t> positionOfID(std::string_view id) const;
    std::optional<std::size_t> positionOfID2(std::string_view id) const;

    // The one way to change a stored order: runs `change` on the order at `position` and keeps
    // the ID index and the order's cached file line in step with what it did. Answers what
    // `change` answers.
    template <class Change>
    decltype(auto) modify(std::size_t position, Change&& change) {
        zelvoOrder& order = orders_.at(position);
        const Before before{*this, position, order.ordId, order.ordId2};
        return std::invoke(std::forward<Change>(change), order);
    }

    std::size_t count() const { return orders_.size(); }
    // Changes whenever the list is emptied or replaced (Clear, adoptLoaded): a position taken in
    // one era names the same order for as long as the era lasts.
    std::uint64_t era() const { return era_; }
    const std::vector<zelvoOrder>& orders() const { return orders_; }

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

    // Appends every order's file line, each with its CR LF, in list order. A line is formatted
    // once and kept until its order changes, so a save copies text instead of formatting the
    // whole book again. Not safe to call from two threads at once (the caller's lock covers it).
    void appendFileLines(std::string& out) const;

private:
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    // ID -> positions of the orders holding it, ascending: the first is the one a lookup answers.
    using IdIndex = std::unordered_map<std::string, std::vector<std::size_t>, IdHash, std::equal_to<>>;

    // Remembers an order's IDs before a change and brings the index and the line cache up to
    // date when the change is over, also when it ended in an exception.
    struct Before {
        orderList& list;
        std::size_t position;
        std::string ordId;
        std::string ordId2;
        ~Before() { list.changed(position, ordId, ordId2); }
    };

    void changed(std::size_t position, const std::string& oldId, const std::string& oldId2);
    void rebuildIndex();
    static void indexAdd(IdIndex& index, const std::string& id, std::size_t position);
    static void indexRemove(IdIndex& index, const std::string& id, std::size_t position);
    static std::optional<std::size_t> first(const IdIndex& index, std::string_view id);

    std::vector<zelvoOrder> orders_;
    IdIndex byId_;
    IdIndex byId2_;
    // The file line of each order without its line end; empty: not formatted since its last change.
    mutable std::vector<std::string> lines_;
    std::uint64_t era_ = 0;
    int countActions_ = 0;
    int lastID_ = 0;
};

}  // namespace zelvo::protocol
