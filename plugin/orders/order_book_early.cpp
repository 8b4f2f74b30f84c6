// Execution reports that come before the answer that puts their order into the book. The trading
// application is free to push a fill on the notification port before the synchronous answer to
// the order has been read; such a report is kept, and merged once an answer names the order.
#include <mutex>

#include "plugin/base/module_state.h"
#include "plugin/orders/order_book.h"

namespace zelvo {

using protocol::zelvoOrder;

namespace {

bool sameId(const std::string& a, const std::string& b) { return !a.empty() && a == b; }

bool names(const zelvoOrder& report, const zelvoOrder& order) {
    return sameId(report.ordId, order.ordId) || sameId(report.ordId2, order.ordId2);
}

}  // namespace

bool OrderBook::keepEarlyLocked(const zelvoOrder& report) {
    if (report.ordId.empty() && report.ordId2.empty()) return false;  // names no order
    // an order of another day never enters today's book
    if (report.has(protocol::orderBit::tradeDate) && report.tradeDate != state_.currentDate.load()) return false;
    if (early_.size() >= kEarlyReportLimit) early_.pop_front();
    early_.push_back(report);
    return true;
}

bool OrderBook::mergeEarlyLocked(zelvoOrder& order) {
    bool changed = false;
    // a merge may give the order the other ID, which earlier reports named it by: look again
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = early_.begin(); it != early_.end();) {
            if (!names(*it, order)) {
                ++it;
                continue;
            }
            if (mergeLocked(order, *it).changed) changed = true;
            it = early_.erase(it);
            merged = true;
        }
    }
    return changed;
}

std::size_t OrderBook::earlyReportCount() const {
    std::lock_guard lock(state_.stateMutex);
    return early_.size();
}

}  // namespace zelvo
