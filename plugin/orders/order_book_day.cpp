// The change of day as the book sees it: yesterday's orders and last order times go, the
// emptied file is saved for the new day, and the panel is told to clear its view.
#include <mutex>

#include "plugin/orders/order_book.h"
#include "plugin/plugin.h"
#include "protocol/command_texts.h"

namespace zelvo {

bool OrderBook::checkDayChange(int today) {
    std::lock_guard lock(plugin_.stateMutex);
    if (today <= plugin_.currentDate.load()) {
        plugin_.currentDate.store(today);
        return false;
    }
    plugin_.securities.clearOrderTimes();
    if (exists_) list_.Clear();
    // a report kept for an order that never came belongs to the day that ended
    early_.clear();
    // the date first, so the emptied file is one of today and its ticker block survives a restart
    plugin_.currentDate.store(today);
    save();
    plugin_.log.write(kDayClearedText);
    plugin_.panel.queueCommand(protocol::cmd::clr());
    return true;
}

}  // namespace zelvo
