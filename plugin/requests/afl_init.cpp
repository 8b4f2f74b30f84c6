// kivInit, the first call of every formula: the start path that brings up the panel, the order
// book, the derivatives prefixes and the session, and the later calls that only register the
// chart's ticker.
#include <filesystem>
#include <string>
#include <system_error>

#include "plugin/base/ticker.h"
#include "plugin/fixml/client_filters.h"
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "protocol/host_abi.h"

namespace zelvo::afl {
namespace {

// The chart's ticker, registered when new (trading 0, protections 31); empty when the chart
// gives none.
std::string registerChartTicker(Plugin& plugin) {
    std::string ticker = plugin.chart.chartTicker();
    if (!ticker.empty()) plugin.securities.findOrAddSecurity(ticker);
    return ticker;
}

void announceTicker(Plugin& plugin, const std::string& ticker) {
    // a NAME line without a ticker would reach the panel's handler with no parameter at all;
    // "_ALL" stands for every instrument and is never one of the panel's list
    if (!ticker.empty() && ticker != kAllTickers) plugin.panel.queueCommand("NAME " + ticker);
}

// The start path, under the session lock: one formula thread at a time, so two formulas that
// start together log in once, and nothing else starts or stops the session meanwhile.
int startPath(Plugin& plugin, SessionLock& held) {
    // A reconnect (kivConnection, the panel's CM_KIV) leaves the session's threads running with
    // the flag clear. They read the book and the instrument list that are replaced below, and
    // the login starts threads of its own: the running ones stop first.
    plugin.transport.stopSession(held);

    std::error_code ignored;  // a missing file is no error
    std::filesystem::remove(plugin.workFile(ClientFilters::kFileName), ignored);
    plugin.log.write("Plugin ver. " + std::to_string(abi::kPluginVersion));
    plugin.log.write("Kreacja serwera");
    // Its outcome is in lastError, which the steps below overwrite. Safe under the session lock:
    // a receiver that may be waiting for this lock inside a panel request still holds its
    // handle, so no start (and none of the link's thread control) happens then.
    if (!plugin.panel.receiverRunning()) plugin.panel.startPanel();

    // the date and the lists come before the login: the threads it starts use them at once
    plugin.currentDate.store(plugin.clock().localNow().dateNumber());
    // The log level and the time-out stay as the panel set them: it sends them only when it
    // connects, so a start path after a reconnect must not replace them (the panel link sets
    // the defaults when a connection is made).
    plugin.book.createAndLoad();
    // a count kept from the list just replaced says nothing about this one
    plugin.subscriptions.forgetRenewal();
    plugin.accounts.loadDerivatives();

    const int result = plugin.session.login(held);
    if (result != 0) plugin.log.write(errorDescription(result), std::string_view{}, loglevel::kUser);
    plugin.lastError.set(err::kLogin);
    const std::string ticker = registerChartTicker(plugin);
    if (result == 0) {
        plugin.initialised.store(true);
        // A reader that failed right after the login has stopped the session already; its stop
        // stays flagged until the threads are joined under the session lock, which we hold.
        if (plugin.transport.stopFlag.load()) plugin.initialised.store(false);
        plugin.lastError.clear();
    } else {
        plugin.initialised.store(false);
    }
    announceTicker(plugin, ticker);
    return result;
}

}  // namespace

AflResult kivInit(Plugin& plugin, const AflArgs&) {
    plugin.lastError.set(err::kAlreadyInitialised);
    plugin.log.write("------------------------------------>");
    plugin.log.write("Start");
    if (!plugin.initialised.load()) {
        SessionLock held(plugin.sessionMutex);
        // a formula that waited here while another ran the start path finds it done
        if (!plugin.initialised.load()) return AflResult::number(startPath(plugin, held));
    }
    announceTicker(plugin, registerChartTicker(plugin));
    return AflResult::number(0);
}

}  // namespace zelvo::afl
