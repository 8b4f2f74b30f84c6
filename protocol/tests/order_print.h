#pragma once
// Readable gtest output for order records (order_print_support.cpp).
#include <ostream>

#include "protocol/order_file.h"
#include "protocol/zelvo_order.h"

namespace zelvo::protocol {
void PrintTo(const zelvoOrder& o, std::ostream* os);
void PrintTo(const TickerEntry& t, std::ostream* os);
}  // namespace zelvo::protocol
