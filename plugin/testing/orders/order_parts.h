#pragma once
// The order book, the instrument list, the accounts and the order requests with every part they
// are built on, for tests of today's orders.
#include <filesystem>

#include "platform/clock.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/host/chart_calls.h"
#include "plugin/host/host_site.h"
#include "plugin/orders/accounts.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/order_file_ops.h"
#include "plugin/orders/order_requests.h"
#include "plugin/orders/securities.h"
#include "plugin/testing/panel/panel_parts.h"

namespace zelvo::test {

// The panel link's parts and the orders' parts, wired as the module object wires them; the
// session hands its reports, statements and session states to them. `orderFileOps` writes and
// flushes the order file (null: the platform's file operations).
struct OrderParts : PanelParts {
    OrderParts(std::filesystem::path workDir, platform::Clock* clock, OrderFileOps* orderFileOps = nullptr);
    // The session's threads end, and the order file reaches the disk, before the parts go.
    ~OrderParts();

    HostSite host;
    Accounts accounts{*this, log, panel};
    ChartCalls chart{host, log};
    OrderBook book;
    Securities securities{*this, log, chart, accounts, book};
    FixmlSession session{*this, log, panel, transport, book, accounts, securities};
    FixmlTransport transport{*this, log, session};
    OrderRequests orderRequests{*this, log, panel, book, securities, transport};
};

}  // namespace zelvo::test
