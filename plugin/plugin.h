#pragma once
// The library's module object: it builds the components, wires each to the siblings it uses and
// holds the state they share (ModuleState).
//
// Every lock of the library. The numbered ones are always taken in this order, each held
// briefly; a thread that holds one never takes a lower number:
//   1. session lock   ModuleState::sessionMutex: start path, login, logout, stopping the
//                     session's threads. A caller that holds it passes a SessionLock& on.
//   2. syncBusy       ModuleState::syncBusy: one synchronous order request at a time; pacing
//                     waits inside it. A flag taken with try_lock: the next request is refused,
//                     never made to wait.
//   3. exchange       FixmlTransport::exchangeMutex_: one synchronous FIXML exchange at a time.
//   3a. order file    OrderFileWriter::writeMutex_: one write of the order file at a time, in
//                     the order of the snapshots. Never taken with the state lock held: a save
//                     takes its snapshot under 4, lets 4 go, then writes under 3a.
//   4. state lock     ModuleState::stateMutex: the order book, the instrument list, the accounts,
//                     the client filters, the link state with its KIV line, the current date,
//                     the snapshot of a save. Recursive: a step that must be one under the lock
//                     (a statement refilling the accounts, a request's merge with its snapshot,
//                     reset and load of the book) calls public functions of the book, the
//                     accounts and the securities, which take it again on that thread.
//   5. command queue  PanelLink::queueMutex_: held only to append, look at the head or remove
//                     it, and, for a queued line or a batch of log entries (LogBatch), to append
//                     their entries to the log file first, so the log shows lines in queue order.
//                     The log takes it too (entries of level 1 and 2 queue a LOG line): the log
//                     may be written with 1 to 4 (3a included) held, never with 5 or 6.
//   6. panel send     PanelLink::sendMutex_: one write on the panel socket at a time; never held
//                     together with 5.
// Thread control of the panel link, taken before 5 (killPanelThreads never runs with 1 held: the
// receiver may wait for 1 inside a panel request):
//   PanelLink::controlMutex_  starting and stopping the receiver and sender; never taken by the
//                             link's own threads
//   PanelLink::senderCtl_     after controlMutex_: starting or joining the sender (the receiver
//                             takes it to start the sender, the sender never)
// Leaf locks: held for a copy, a swap or a shutdown only; nothing else is taken while one is
// held, and none is held across a socket exchange, a host call, a handler or a sleep:
//   PanelLink::socketMutex_          the panel socket's pointer
//   PanelLink::handlerMutex_         the panel message handler (copied, then called without it)
//   FixmlTransport::socketMutex_     the two FIXML socket objects against a close in a shutdown
//   FixmlTransport::guardWaitMutex_  the guard's wait for its next pass or a stop
//   HostSite::mutex_                 the copy of the host's site record
//   LogFile::mutex_                  the log file's descriptor: the look-up of the path and one
//                                    append
//   Plugin::messageBoxMutex_         the message-box handler (copied, then called without it)
//   OrderFileWriter::slotMutex_      the newest order-file snapshot waiting for a write
//   OrderFileWriter::syncMutex_      the renamed file waiting for its flush, and the waits for it
// Thread control of the order file's flushing thread:
//   OrderFileWriter::controlMutex_   starting it (under 3a) and stopping it (Release, with none of
//                                    1 to 6 held); held across its join, never taken by it
// The state lock is never held across a socket exchange, a host call or a sleep.
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/fixml/subscriptions.h"
#include "plugin/host/chart_calls.h"
#include "plugin/host/host_site.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/order_requests.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/parts.h"

namespace zelvo {

using MessageBoxHandler = std::function<void(std::string_view caption, std::string_view text)>;

struct PluginConfig {
    std::filesystem::path workDir;          // empty: the process's current folder at each use
    platform::Clock* clock = nullptr;       // null: the system clock
    OrderFileOps* orderFileOps = nullptr;   // null: the platform's file operations (tests slow them)
};

// Builds the components and wires each to what it uses. Members are built in the order below: a
// component may receive a sibling built later only as the same type (it is not used before the
// module is whole); an interface (PanelLines, TraceOutput, LinkEvents, ExecutionReports,
// AccountStatements, InstrumentList, OrderFileSaver) is always one that is already built. The
// requests from outside (AFL calls, panel messages) receive the parts as one record, `parts`;
// no part receives the module object.
class Plugin : public ModuleState {
public:
    explicit Plugin(PluginConfig config = {});
    ~Plugin();

    int init();
    int release();

    // Shows a warning to the user; by default on standard error and in the log.
    void showMessage(std::string_view caption, std::string_view text);
    void setMessageBoxHandler(MessageBoxHandler handler);

    HostSite host;
    PanelLink panel{*this, log};
    Log log{*this, panel, host};
    Accounts accounts{*this, log, panel};
    ChartCalls chart{host, log};
    OrderBook book;  // built by the constructor: it takes the order file's operations of the config
    Securities securities{*this, log, chart, accounts, book};
    FixmlSession session{*this, log, panel, transport, book, accounts, securities};
    FixmlTransport transport{*this, log, session};
    // new order, cancel, status question, modification
    OrderRequests orderRequests{*this, log, panel, book, securities, transport};
    Subscriptions subscriptions{*this, log, securities, transport};
    Parts parts{*this, log, panel, chart, accounts, securities, book, orderRequests, session, transport, subscriptions};

private:
    std::mutex messageBoxMutex_;
    MessageBoxHandler messageBox_;
};

}  // namespace zelvo
