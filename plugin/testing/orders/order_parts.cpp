/*
 * Wires the order book onto the panel parts, and on teardown releases the session and then the
 * book before the members are destroyed.
 */
#include "plugin/testing/orders/order_parts.h"

#include <utility>

namespace zelvo::test {

OrderParts::OrderParts(std::filesystem::path workDir, platform::Clock* clock, OrderFileOps* orderFileOps)
    : PanelParts(std::move(workDir), clock), book(*this, log, panel, securities, orderFileOps) {}

OrderParts::~OrderParts() {
    session.release();
    book.release();
}

}  // namespace zelvo::test
