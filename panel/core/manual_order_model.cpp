/*
 * Keeps the manual order window's instrument and account lists free of repeats, ignoring letter
 * case, and tells the listener of each change made. A repeated add tells nothing.
 */
#include "panel/core/manual_order_model.h"

#include <algorithm>

#include "platform/ascii_text.h"

namespace zelvo::panel {

namespace {

bool holds(const std::vector<std::string>& list, std::string_view text) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return platform::equalsIgnoreCase(item, text); });
}

}  // namespace

void ManualOrderModel::addItem(std::string_view ticker) {
    if (holds(tickers_, ticker)) return;
    // Inserts before the first item that lessIgnoreCase puts after the ticker, keeping the list in
    // that order.
    const auto place = std::find_if(tickers_.begin(), tickers_.end(), [&](const std::string& item) {
        return platform::lessIgnoreCase(ticker, item);
    });
    tickers_.insert(place, std::string(ticker));
    tell(Change::Tickers);
}

void ManualOrderModel::addAccount(std::string_view account) {
    if (holds(accounts_, account)) return;
    accounts_.emplace_back(account);
    tell(Change::Accounts);
}

void ManualOrderModel::setStatus(std::string_view text, std::uint32_t colour) {
    statusText_ = text;
    statusColour_ = colour;
    tell(Change::Status);
}

}  // namespace zelvo::panel
