#include "plugin/requests/panel_messages.h"

#include <mutex>
#include <optional>
#include <string>

#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/log/log.h"
#include "plugin/orders/order_book.h"
#include "plugin/orders/securities.h"
#include "plugin/panel/panel_link.h"
#include "plugin/requests/panel_order_messages.h"
#include "plugin/requests/parts.h"
#include "protocol/panel_message.h"

namespace zelvo {

namespace {

using protocol::PanelMessage;

constexpr int kFormulaControlled = 3;

// A ticker the panel named that no record could carry: nothing is changed for it.
void logRefusedTicker(Parts& parts, std::string_view ticker, std::string_view message) {
    parts.log.write("Błąd nazwy waloru " + std::string(ticker), message, loglevel::kUser);
}

// <CM_TR_A TRADING=m/> and <CM_TR_A TEST=f/>: the trading mode with every instrument's flag,
// and the test and trace flags. The panel sends the two in separate messages.
void tradingMode(Parts& parts, const PanelMessage& message) {
    if (const auto mode = message.intValue("TRADING")) {
        parts.state.tradingMode.store(*mode);
        parts.securities.setTrading(kAllTickers, *mode == kFormulaControlled ? -1 : *mode);
    }
    if (const auto flags = message.intValue("TEST")) parts.state.testFlags.store(*flags);
}

// <CM_TR_S TRADING="f" PAPIER="t"/>: one instrument's trading flag.
void tradingSwitch(Parts& parts, const PanelMessage& message) {
    const int value = message.intValue("TRADING").value_or(0);
    const std::string ticker = message.text("PAPIER").value_or(std::string());
    if (ticker.empty()) return;
    if (!validTicker(ticker)) {
        logRefusedTicker(parts, ticker, message.name());
        return;
    }
    parts.securities.setTrading(ticker, value);
}

// <CM_ACTIONS CNT=n/>: order operations per 10 seconds. A count that gives no interval (missing,
// unreadable, 0 or below) keeps the one in force rather than dividing by it.
void actionRate(Parts& parts, const PanelMessage& message) {
    const auto count = message.intValue("CNT");
    if (!count || *count <= 0) {
        parts.log.write("Pominięto nieprawidłową liczbę operacji", message.text("CNT").value_or(""));
        return;
    }
    parts.panel.setActionInterval(10000.0 / *count);
}

// <CM_SETUP LOG=l TIMEOUT=t/>: the log level and the time-out of synchronous answers. A value
// that is missing, unreadable or negative keeps the one in force.
void setup(Parts& parts, const PanelMessage& message) {
    if (const auto level = message.intValue("LOG"); level && *level >= 0) parts.log.setLevel(*level);
    if (const auto timeout = message.intValue("TIMEOUT"); timeout && *timeout >= 0)
        parts.transport.syncTimeout.store(static_cast<std::uint32_t>(*timeout));
}

// <CM_RES_SEC PAPIER="t"/>: every protection of the instrument cleared; the order file is saved
// in any case.
void resetProtections(Parts& parts, const PanelMessage& message) {
    if (const auto ticker = message.text("PAPIER")) {
        if (validTicker(*ticker))
            parts.securities.resetSecurity(*ticker);
        else
            logRefusedTicker(parts, *ticker, message.name());
    }
    parts.book.save();
}

// <CM_KIV/>: a new session with the trading application, whether or not one runs. One hold of
// the session lock, so no start path gets between the logout and the login. The results are not
// looked at: the link state tells the panel through its KIV lines.
void reconnect(Parts& parts, const PanelMessage&) {
    SessionLock held(parts.state.sessionMutex);
    parts.session.logout(held);
    parts.session.login(held);
}

struct MessageHandler {
    std::string_view name;
    void (*handle)(Parts&, const PanelMessage&);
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

void handlePanelMessage(Parts& parts, std::string_view message) {
    // Not well-formed XML, or no element: no effect (the receiver still acknowledges it).
    const auto parsed = PanelMessage::parse(message);
    if (!parsed) return;
    for (const MessageHandler& handler : kHandlers) {
        if (parsed->name() == handler.name) {
            handler.handle(parts, *parsed);
            return;
        }
    }
}

}  // namespace zelvo
