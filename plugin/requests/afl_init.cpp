// kivInit, the first call of every formula: the start path that brings up the panel, the order
// book, the derivatives prefixes and the session, and the later calls that only register the
// chart's ticker.
#include <filesystem>
#include <string>
#include <system_error>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/fixml/client_filters.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/fixml/subscriptions.h"
#include "plugin/host/chart_calls.h"
#include "plugin/log/log.h"
#include "plugin/orders/accounts.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/afl_functions.h"
#include "plugin/requests/parts.h"
#include "protocol/host_abi.h"

namespace zelvo::afl {
namespace {

// The chart's ticker, registered when new (trading 0, protections 31); empty when the chart
// gives none.
std::string registerChartTicker(Parts& parts) {
    std::string ticker = parts.chart.chartTicker();
    if (!ticker.empty()) parts.securities.findOrAddSecurity(ticker);
    return ticker;
}

void announceTicker(Parts& parts, const std::string& ticker) {
    // a NAME line without a ticker would reach the panel's handler with no parameter at all;
    // "_ALL" stands for every instrument and is never one of the panel's list
    if (!ticker.empty() && ticker != kAllTickers) parts.panel.queueCommand("NAME " + ticker);
}

// The start path, under the session lock: one formula thread at a time, so two formulas that
// start together log in once, and nothing else starts or stops the session meanwhile.
int startPath(Parts& parts, SessionLock& held) {
    // A reconnect (kivConnection, the panel's CM_KIV) leaves the session's threads running with
    // the flag clear. They read the book and the instrument list that are replaced below, and
    // the login starts threads of its own: the running ones stop first.
    parts.transport.stopSession(held);

    std::error_code ignored;  // a missing file is no error
    std::filesystem::remove(parts.state.workFile(ClientFilters::kFileName), ignored);
    parts.log.write("Plugin ver. " + std::to_string(abi::kPluginVersion));
    parts.log.write("Kreacja serwera");
    // Its outcome is in lastError, which the steps below overwrite. Safe under the session lock:
    // a receiver that may be waiting for this lock inside a panel request still holds its
    // handle, so no start (and none of the link's thread control) happens then.
    if (!parts.panel.receiverRunning()) parts.panel.startPanel();

    // the date and the lists come before the login: the threads it starts use them at once
    parts.state.currentDate.store(parts.state.clock().localNow().dateNumber());
    // The log level and the time-out stay as the panel set them: it sends them only when it
    // connects, so a start path after a reconnect must not replace them (the panel link sets
    // the defaults when a connection is made).
    parts.book.createAndLoad();
    // a count kept from the list just replaced says nothing about this one
    parts.subscriptions.forgetRenewal();
    parts.accounts.loadDerivatives();

    const int result = parts.session.login(held);
    if (result != 0) parts.log.write(errorDescription(result), std::string_view{}, loglevel::kUser);
    parts.state.lastError.set(err::kLogin);
    const std::string ticker = registerChartTicker(parts);
    if (result == 0) {
        parts.state.initialised.store(true);
        // A reader that failed right after the login has stopped the session already; its stop
        // stays flagged until the threads are joined under the session lock, which we hold.
        if (parts.transport.stopFlag.load()) parts.state.initialised.store(false);
        parts.state.lastError.clear();
    } else {
        parts.state.initialised.store(false);
    }
    announceTicker(parts, ticker);
    return result;
}

}  // namespace

AflResult kivInit(Parts& parts, const AflArgs&) {
    parts.state.lastError.set(err::kAlreadyInitialised);
    parts.log.write("------------------------------------>");
    parts.log.write("Start");
    if (!parts.state.initialised.load()) {
        SessionLock held(parts.state.sessionMutex);
        // a formula that waited here while another ran the start path finds it done
        if (!parts.state.initialised.load()) return AflResult::number(startPath(parts, held));
    }
    announceTicker(parts, registerChartTicker(parts));
    return AflResult::number(0);
}

}  // namespace zelvo::afl
