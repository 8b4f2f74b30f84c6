// The change of day as the book sees it: yesterday's orders and last order times go, the
// emptied file is saved for the new day, and the panel is told to clear its view.
#include <mutex>

#include "plugin/log.h"
#include "plugin/module_state.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/securities.h"
#include "plugin/panel_lines.h"
#include "protocol/command_texts.h"

namespace zelvo {

bool OrderBook::checkDayChange(int today) {
    std::lock_guard lock(state_.stateMutex);
    if (today <= state_.currentDate.load()) {
        state_.currentDate.store(today);
        return false;
    }
    securities_.clearOrderTimes();
    if (exists_) list_.Clear();
    // a report kept for an order that never came belongs to the day that ended
    early_.clear();
    // the date first, so the emptied file is one of today and its ticker block survives a restart
    state_.currentDate.store(today);
    save();
    log_.write(kDayClearedText);
    panel_.queueCommand(protocol::cmd::clr());
    return true;
}

}  // namespace zelvo
