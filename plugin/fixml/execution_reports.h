#pragma once
// What the FIXML session hands to today's orders: execution reports the trading application
// pushed, and the guard's look at the date. The order book is the one implementation; Plugin
// wires it.
#include <string_view>

#include "protocol/zelvo_order.h"

namespace zelvo {

class ExecutionReports {
public:
    // A pushed report read into an order; nothing happens while no book exists. `detail` is the
    // log detail of the report's entries. With `deferSave`, the file's save and the ORDER lines
    // of the changed orders wait for settleReports() (more reports are at hand); without it,
    // they are done, for this report and every deferred one, before this returns. True when the
    // report changed an order.
    virtual bool applyReport(const protocol::zelvoOrder& report, std::string_view detail, bool deferSave) = 0;
    // Sends the ORDER lines for the changes of deferred reports, if any, after a save; with
    // `mustSave` (the caller deferred a change) the file holds those changes when this returns,
    // also when another thread took their lines.
    virtual void settleReports(bool mustSave) = 0;
    // The guard's pass: `today` (YYYYMMDD) later than the current date starts a new day.
    virtual bool checkDayChange(int today) = 0;

protected:
    ~ExecutionReports() = default;
};

}  // namespace zelvo
