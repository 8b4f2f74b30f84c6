#pragma once
// The parts of the library that a request from outside works on: an AFL call, a message of the
// panel, a formula's own FIXML message. The module object builds the parts and this one record
// of them; no part sees it.
namespace zelvo {

class Accounts;
class ChartCalls;
class FixmlSession;
class FixmlTransport;
class Log;
class ModuleState;
class OrderBook;
class OrderRequests;
class PanelLink;
class Securities;
class Subscriptions;

struct Parts {
    ModuleState& state;
    Log& log;
    PanelLink& panel;
    ChartCalls& chart;
    Accounts& accounts;
    Securities& securities;
    OrderBook& book;
    OrderRequests& orderRequests;
    FixmlSession& session;
    FixmlTransport& transport;
    Subscriptions& subscriptions;
};

}  // namespace zelvo
