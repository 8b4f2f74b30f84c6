// The change of day as the book sees it: yesterday's orders and last order times go, the
// emptied file is saved for the new day, and the panel is told to clear its view.
#include <mutex>

#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/log/panel_lines.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/securities.h"
#include "protocol/command_texts.h"

namespace zelvo {

bool OrderBook::checkDayChange(int today) {
    const auto sameDay = [&] {
        if (today > state_.currentDate.load()) return false;
        state_.currentDate.store(today);
        return true;
    };
    {
        std::lock_guard lock(state_.stateMutex);
        if (sameDay()) return false;
    }
    // the old day's last file is on the disk before the new day's replaces it
    waitFlushed();
    std::optional<OrderFileSnapshot> pending;
    {
        std::lock_guard lock(state_.stateMutex);
        if (sameDay()) return false;
        securities_.clearOrderTimes();
        if (exists_) list_.Clear();
        // a report kept for an order that never came belongs to the day that ended
        early_.clear();
        // the date first, so the emptied file is one of today and its ticker block survives a
        // restart
        state_.currentDate.store(today);
        pending = prepareSave();
    }
    commitSave(std::move(pending));
    waitFlushed();
    log_.write(kDayClearedText);
    // after the file: the panel reads it again on this line
    panel_.queueCommand(protocol::cmd::clr());
    return true;
}

}  // namespace zelvo
