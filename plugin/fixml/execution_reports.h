#pragma once
// What the FIXML session hands to today's orders: execution reports the trading application
// pushed, and the guard's look at the date. The order book is the one implementation; Plugin
// wires it.
#include <string_view>

#include "protocol/zelvo_order.h"

namespace zelvo {

class ExecutionReports {
public:
    // A pushed report read into an order; nothing happens while no book exists. `entry` (when
    // not empty) is the report's own log entry, written with `detail` before anything the report
    // gives and in one append with its entries and lines. `detail` is the log detail of the
    // report's entries. A change's ORDER line is queued at once. With
    // `deferSave`, the file's save waits for settleReports() (more reports are at hand); without
    // it, the file holds this report's change and every deferred one before this returns. True
    // when the report changed an order.
    virtual bool applyReport(const protocol::zelvoOrder& report, std::string_view entry, std::string_view detail,
                             bool deferSave) = 0;
    // Saves the changes of deferred reports, if any; with `mustSave` (the caller deferred a
    // change) the file holds those changes when this returns, also when another thread's save
    // took them.
    virtual void settleReports(bool mustSave) = 0;
    // The guard's pass: `today` (YYYYMMDD) later than the current date starts a new day.
    virtual bool checkDayChange(int today) = 0;

protected:
    ~ExecutionReports() = default;
};

}  // namespace zelvo
