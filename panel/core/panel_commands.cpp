/*
 * Turns each command line the command server hands over into changes to the shared PanelState, log
 * memo lines and sounds. table() binds every command word to a member handler of this object, and
 * the server runs the bound handler for each matching line. Settings are only read here, through a
 * const reference. Beyond the state, handlers reach out only through the warn and followSelection
 * hooks, each checked before it is called. A line with too few parameters mostly leaves the state
 * unchanged.
 */
#include "panel/core/panel_commands.h"

#include <algorithm>
#include <optional>

#include "protocol/numbers.h"
#include "protocol/zelvo_order.h"

namespace zelvo::panel {

using protocol::CommandLine;
using protocol::CommandWord;

namespace {

// A whole parameter as a number, else the handler's default.
int numberOr(const std::string& param, int fallback) { return protocol::parseIntStrict(param).value_or(fallback); }

// Every parameter followed by one blank.
std::string joinedParams(const CommandLine& command) {
    // The trailing blank is kept, so parameters "a" and "b" give "a b ".
    std::string text;
    for (const std::string& param : command.params) {
        text += param;
        text += ' ';
    }
    return text;
}

}  // namespace

SoundEvent soundEventOf(int sndCode) {
    switch (sndCode) {
    case 1: return SoundEvent::OrderNew;
    case 2: return SoundEvent::OrderExec;
    case 8: return SoundEvent::OrderCancel;
    case 11: return SoundEvent::KivError;
    case 16: return SoundEvent::OrderReject;
    case 64: return SoundEvent::OrderArchive;
    case 128: return SoundEvent::OrderMod;
    default: return SoundEvent::OrderUnknown;
    }
}

CommandTable PanelCommands::table() {
    // Each handler captures this, so the returned table is usable only while this object lives.
    auto bind = [this](void (PanelCommands::*handler)(const CommandLine&)) -> CommandHandler {
        return [this, handler](const CommandLine& command) { (this->*handler)(command); };
    };
    // OK is listed with a default-constructed handler, not a bound one.
    return {
        {CommandWord::KIV, bind(&PanelCommands::KIVCommand)},
        {CommandWord::NAME, bind(&PanelCommands::NAMECommand)},
        {CommandWord::ORDM, bind(&PanelCommands::ORDMCommand)},
        {CommandWord::ORDER, bind(&PanelCommands::ORDERCommand)},
        {CommandWord::OK, {}},
        {CommandWord::ACC, bind(&PanelCommands::ACCCommand)},
        {CommandWord::TCK, bind(&PanelCommands::TCKCommand)},
        {CommandWord::SND, bind(&PanelCommands::SNDCommand)},
        {CommandWord::ACTIONS, bind(&PanelCommands::ACTIONSCommand)},
        {CommandWord::ERR, bind(&PanelCommands::ERRCommand)},
        {CommandWord::LOG, bind(&PanelCommands::LOGCommand)},
        {CommandWord::ORD, bind(&PanelCommands::ORDCommand)},
        {CommandWord::CLR, bind(&PanelCommands::CLRCommand)},
        {CommandWord::TRADING, bind(&PanelCommands::TRADINGCommand)},
        {CommandWord::SECURITY, bind(&PanelCommands::SECURITYCommand)},
    };
}

// Only the first parameter reaches the memo; any further ones are dropped.
void PanelCommands::ERRCommand(const CommandLine& command) {
    if (!command.params.empty()) memo_.addLog(command.params[0]);
}

void PanelCommands::LOGCommand(const CommandLine& command) {
    if (!command.params.empty()) memo_.addLog(command.params[0]);
}

void PanelCommands::playOrderError() { state_.sounds.playWhenSet(settings_.sound(SoundEvent::OrderError)); }

void PanelCommands::NAMECommand(const CommandLine& command) {
    if (command.params.empty()) return;
    const std::string& ticker = command.params[0];
    memo_.addLog(ticker);
    InstrumentRows& rows = state_.instruments;
    std::optional<std::size_t> row = rows.find(ticker);
    // A ticker not yet in the rows is added both to the rows and to the manual order list. A known
    // ticker is not added again and only gets rowRegistered OR-ed into its existing flags.
    if (!row) {
        row = rows.findOrAdd(ticker);
        state_.manualOrder.addItem(ticker);
    }
    rows.setFlags(*row, rows.at(*row).rowFlags | rowFlag::rowRegistered);
}

void PanelCommands::ORDCommand(const CommandLine& command) {
    if (command.params.empty()) return;
    std::deque<std::string>& reports = state_.orderReports;
    // more than MaxOrds lines lose their last one first, so MaxOrds + 1 stay
    if (reports.size() > static_cast<std::size_t>(std::max(settings_.maxOrderReports, 0))) reports.pop_back();
    reports.push_front(command.params[0]);

    InformationWindowModel& window = state_.information;
    // When showInfoOnReport is off, only a window already visible gets the new lines; a hidden one
    // is not updated here.
    if (settings_.showInfoOnReport) {
        window.show();
        window.setLines(reports);
        window.raise();
    } else if (window.visible()) {
        window.setLines(reports);
    }
}

void PanelCommands::ACCCommand(const CommandLine& command) {
    // All four parameters are needed; the first is also added to the manual order's accounts.
    if (command.params.size() < 4) return;
    const std::vector<std::string>& p = command.params;
    state_.manualOrder.addAccount(p[0]);
    state_.accounts.fillAccounts(p[0], p[1], p[2], p[3]);
}

void PanelCommands::ORDMCommand(const CommandLine& command) {
    if (command.params.empty()) return;
    // Only the exact text "ERROR" counts as failure; any other first parameter is shown as
    // accepted, in green.
    if (command.params[0] == "ERROR") {
        state_.manualOrder.setStatus(kOrderFailedText, kRed);
        playOrderError();
    } else {
        state_.manualOrder.setStatus(kOrderAcceptedText, kGreen);
    }
}

void PanelCommands::ORDERCommand(const CommandLine& command) {
    const std::string joined = joinedParams(command);
    memo_.addLog(joined);
    const protocol::OrderCommandFill fill = protocol::fillFromOrderCommand(command.params);
    // An incomplete line ends up in the memo twice: once before parsing, and again after a blank
    // line and the warning.
    if (!fill.ok) {
        memo_.addLog("");
        memo_.addLog(kIncompleteOrderText);
        memo_.addLog(joined);
        return;
    }
    // The box text is rebuilt from the stored record rather than from the line. When a known order
    // is refilled, fields the line lacked therefore keep their old values in the text.
    const PanelOrderList::Placed placed = state_.orders.takeOrderLine(fill.order);
    OrderBox& box = state_.orderBox;
    box.setText(placed.index, orderItemText(state_.orders.at(placed.index)));
    // The top item is reselected after every complete ORDER line.
    if (!box.items().empty()) {
        box.select(0);
        if (hooks_.followSelection) hooks_.followSelection();
    }
}

void PanelCommands::ACTIONSCommand(const CommandLine& command) {
    if (command.params.empty()) return;
    state_.orders.setCountActions(numberOr(command.params[0], 0));
    // Below 2000 nothing more happens. At or above it, every ACTIONS line plays the error sound,
    // but the memo text and the warning come only once, because limitWarned is never reset.
    if (state_.orders.countActions() < kDailyOperationLimit) return;
    playOrderError();
    if (state_.limitWarned) return;
    memo_.addLog("");
    memo_.addLog(kLimitText);
    state_.limitWarned = true;
    // never modal: this runs inside the handling of a line
    if (hooks_.warn) hooks_.warn(kLimitCaption, kLimitText);
}

void PanelCommands::TCKCommand(const CommandLine& command) {
    // With no parameters the quantities are cleared and nothing is added.
    if (command.params.empty()) {
        state_.instruments.clearQuantities();
        return;
    }
    state_.instruments.addItem(command.params, 1);
    state_.manualOrder.addItem(command.params[0]);
}

void PanelCommands::CLRCommand(const CommandLine& command) {
    if (!command.params.empty()) memo_.addLog(command.params[0]);
    // Clearing first means a file that cannot be opened leaves an empty list rather than the old
    // orders, since such a load keeps the list as it is.
    state_.orders.clear();
    state_.loadOrders();
}

void PanelCommands::KIVCommand(const CommandLine& command) {
    if (command.params.empty()) return;
    // A non-number stores -1, which has every bit set. It therefore matches the error mask and
    // shows the off-line text.
    state_.linkStatus = numberOr(command.params[0], -1);
    const int status = state_.linkStatus;
    AlertWindowModel& alert = state_.alert;
    // With no error bit the alert is hidden and no sound plays; statuses 0 and 1 both take this
    // path.
    if ((status & kLinkErrorMask) == 0) {
        alert.hide();
        return;
    }
    // The sound plays and silence is enabled even when showAlertWindow keeps the window hidden.
    state_.sounds.play(settings_.sound(SoundEvent::KivError));
    state_.sounds.enableSilence();
    // 0x100 is tested before 0x400, so a status with both bits shows the off-line text. For
    // example, 0x402 shows the no-orders text and 0x002 the no-link text.
    if (status & 0x100) {
        alert.setText(kKivOfflineText);
    } else if (status & 0x400) {
        alert.setText(kKivNoOrdersText);
    } else {
        alert.setText(kKivNoLinkText);
    }
    if (settings_.showAlertWindow) alert.show();
}

void PanelCommands::SNDCommand(const CommandLine& command) {
    if (command.params.empty()) return;
    // soundEventOf does not list 1024, so a non-number plays the unknown-state sound.
    const int code = numberOr(command.params[0], 1024);
    state_.sounds.play(settings_.sound(soundEventOf(code)));
    state_.sounds.enableSilence();
}

void PanelCommands::TRADINGCommand(const CommandLine& command) {
    InstrumentRows& rows = state_.instruments;
    // Only trading mode 3 takes TRADING lines; in any other mode the line is ignored.
    if (rows.tradingMode != 3) return;
    if (command.params.size() < 2) return;
    // dontSend is 1 for the whole update and is reset to 0 even when the ticker is not found.
    // dontCheck is 0 only around the tick and flag change.
    rows.dontSend = 1;
    const int value = numberOr(command.params[1], 0);
    if (const std::optional<std::size_t> row = rows.find(command.params[0])) {
        rows.dontCheck = 0;
        rows.setTick(*row, value != 0);
        // the flag follows the tick as it now stands
        const std::uint32_t flags = rows.at(*row).rowFlags;
        rows.setFlags(*row, rows.at(*row).tick ? flags | rowFlag::rowSelected : flags & ~rowFlag::rowSelected);
        rows.dontCheck = 1;
    }
    rows.dontSend = 0;
}

void PanelCommands::SECURITYCommand(const CommandLine& command) {
    if (command.params.size() < 2) {
        memo_.addLog(kSecurityDataText);
        return;
    }
    // A non-number gives 0, which marks the row as weakened.
    const int bits = numberOr(command.params[1], 0);
    InstrumentRows& rows = state_.instruments;
    const std::optional<std::size_t> row = rows.find(command.params[0]);
    if (!row) return;
    // checkTime (0x4) and checkDate (0x10) both on: the row is no longer drawn as weakened
    const std::uint32_t flags = rows.at(*row).rowFlags;
    // Bits 0x14 or 0x1F clear rowLowProtection, since both have 0x4 and 0x10 set. 0x04 alone or
    // 0x10 alone sets it.
    const bool bothOn = (bits & 0x14) == 0x14;
    rows.setFlags(*row, bothOn ? flags & ~rowFlag::rowLowProtection : flags | rowFlag::rowLowProtection);
}

}  // namespace zelvo::panel
