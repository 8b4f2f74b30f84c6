#include "plugin/requests/panel_messages.h"

#include <mutex>
#include <optional>
#include <string>

#include "plugin/base/ticker.h"
#include "plugin/plugin.h"
#include "plugin/requests/panel_order_messages.h"
#include "protocol/panel_message.h"

namespace zelvo {

namespace {

using protocol::PanelMessage;

constexpr int kFormulaControlled = 3;

// A ticker the panel named that no record could carry: nothing is changed for it.
void logRefusedTicker(Plugin& plugin, std::string_view ticker, std::string_view message) {
    plugin.log.write("Błąd nazwy waloru " + std::string(ticker), message, loglevel::kUser);
}

// <CM_TR_A TRADING=m/> and <CM_TR_A TEST=f/>: the trading mode with every instrument's flag,
// and the test and trace flags. The panel sends the two in separate messages.
void tradingMode(Plugin& plugin, const PanelMessage& message) {
    if (const auto mode = message.intValue("TRADING")) {
        plugin.tradingMode.store(*mode);
        plugin.securities.setTrading(kAllTickers, *mode == kFormulaControlled ? -1 : *mode);
    }
    if (const auto flags = message.intValue("TEST")) plugin.testFlags.store(*flags);
}

// <CM_TR_S TRADING="f" PAPIER="t"/>: one instrument's trading flag.
void tradingSwitch(Plugin& plugin, const PanelMessage& message) {
    const int value = message.intValue("TRADING").value_or(0);
    const std::string ticker = message.text("PAPIER").value_or(std::string());
    if (ticker.empty()) return;
    if (!validTicker(ticker)) {
        logRefusedTicker(plugin, ticker, message.name());
        return;
    }
    plugin.securities.setTrading(ticker, value);
}

// <CM_ACTIONS CNT=n/>: order operations per 10 seconds. A count that gives no interval (missing,
// unreadable, 0 or below) keeps the one in force rather than dividing by it.
void actionRate(Plugin& plugin, const PanelMessage& message) {
    const auto count = message.intValue("CNT");
    if (!count || *count <= 0) {
        plugin.log.write("Pominięto nieprawidłową liczbę operacji", message.text("CNT").value_or(""));
        return;
    }
    plugin.panel.setActionInterval(10000.0 / *count);
}

// <CM_SETUP LOG=l TIMEOUT=t/>: the log level and the time-out of synchronous answers. A value
// that is missing, unreadable or negative keeps the one in force.
void setup(Plugin& plugin, const PanelMessage& message) {
    if (const auto level = message.intValue("LOG"); level && *level >= 0) plugin.log.setLevel(*level);
    if (const auto timeout = message.intValue("TIMEOUT"); timeout && *timeout >= 0)
        plugin.transport.syncTimeout.store(static_cast<std::uint32_t>(*timeout));
}

// <CM_RES_SEC PAPIER="t"/>: every protection of the instrument cleared; the order file is saved
// in any case.
void resetProtections(Plugin& plugin, const PanelMessage& message) {
    if (const auto ticker = message.text("PAPIER")) {
        if (validTicker(*ticker))
            plugin.securities.resetSecurity(*ticker);
        else
            logRefusedTicker(plugin, *ticker, message.name());
    }
    plugin.book.save();
}

// <CM_KIV/>: a new session with the trading application, whether or not one runs. One hold of
// the session lock, so no start path gets between the logout and the login. The results are not
// looked at: the link state tells the panel through its KIV lines.
void reconnect(Plugin& plugin, const PanelMessage&) {
    SessionLock held(plugin.sessionMutex);
    plugin.session.logout(held);
    plugin.session.login(held);
}

struct MessageHandler {
    std::string_view name;
    void (*handle)(Plugin&, const PanelMessage&);
};

// Dispatch is on the root element's name alone: a value that happens to hold another message's
// name (a ticker "CM_KIV") never triggers that message.
constexpr MessageHandler kHandlers[] = {
    {"CM_TR_A", tradingMode},
    {"CM_TR_S", tradingSwitch},
    {"CM_ACTIONS", actionRate},
    {"CM_ORD", panelManualOrder},
    {"CM_SETUP", setup},
    {"CM_CANCEL", panelCancel},
    {"CM_ASK_STATE", panelAskState},
    {"CM_RES_SEC", resetProtections},
    {"CM_KIV", reconnect},
};

}  // namespace

void handlePanelMessage(Plugin& plugin, std::string_view message) {
    // Not well-formed XML, or no element: no effect (the receiver still acknowledges it).
    const auto parsed = PanelMessage::parse(message);
    if (!parsed) return;
    for (const MessageHandler& handler : kHandlers) {
        if (parsed->name() == handler.name) {
            handler.handle(plugin, *parsed);
            return;
        }
    }
}

}  // namespace zelvo
