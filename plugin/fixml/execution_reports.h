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
    // log detail of the report's entries.
    virtual void applyReport(const protocol::zelvoOrder& report, std::string_view detail) = 0;
    // The guard's pass: `today` (YYYYMMDD) later than the current date starts a new day.
    virtual bool checkDayChange(int today) = 0;

protected:
    ~ExecutionReports() = default;
};

}  // namespace zelvo
