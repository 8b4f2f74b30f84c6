/*
 * Keeps the rows' ticks and rowSelected flags in step with the trading mode and sends the mode and
 * per-row switches to the library through the Sender. The constructor installs rowChanged as the
 * rows' change handler and the destructor removes it. Because of that, every setTick made by
 * switchMode, selectAll, unselectAll or userTick re-enters rowChanged. The rows' dontSend field
 * stops sending, and dontCheck, set on entry into mode 3, refuses user changes.
 */
#include "panel/core/trading_mode.h"

#include "protocol/panel_message.h"

namespace zelvo::panel {

ModeControls modeControls(int tradingMode) {
    // For example, mode 2 gives {false, true, true}: the select items are off and the list and
    // items 1 and 2 are on.
    return {tradingMode == mode::off, tradingMode != mode::all, tradingMode != mode::formula};
}

RowLook rowLook(const InstrumentRows::Row& row, int tradingMode) {
    RowLook look;
    // Italic starts as the inverse of bold. Red is applied last, so it wins even over the grey of
    // an unregistered row.
    look.bold = row.tick && tradingMode != mode::off;
    look.italic = !look.bold;
    if (!row.has(rowFlag::rowRegistered)) {
        look.bold = false;
        look.italic = true;
        look.colour = kGrey;
    }
    if (row.has(rowFlag::rowLowProtection)) look.colour = kRed;
    return look;
}

// For example, test on with trace on gives 5, and trace alone gives 4.
int testFlagsOf(bool testMode, bool trace) { return (trace ? 4 : 0) + (testMode ? 1 : 0); }

TradingMode::TradingMode(InstrumentRows& rows, ManualOrderModel& manualOrder, Sender send)
    : rows_(rows), manualOrder_(manualOrder), send_(std::move(send)) {
    rows_.setRowChangeHandler([this](std::size_t row, InstrumentRows::RowChange kind) { rowChanged(row, kind); });
}

TradingMode::~TradingMode() { rows_.setRowChangeHandler({}); }

void TradingMode::rowChanged(std::size_t row, InstrumentRows::RowChange kind) {
    // setTick(false) re-enters rowChanged, which syncs the flag and sends for the untick.
    // Returning here keeps that work from being done twice.
    if (kind == InstrumentRows::RowChange::State && rows_.at(row).tick && !rows_.at(row).has(rowFlag::rowRegistered)) {
        // removing the tick is a change of its own, which runs the steps below for the row
        rows_.setTick(row, false);
        return;
    }
    if (rows_.tradingMode != mode::all) {
        const std::uint32_t flags = rows_.at(row).rowFlags;
        // rowSelected follows the tick; setFlags is called only when the value would differ.
        const std::uint32_t wanted = rows_.at(row).tick ? flags | rowFlag::rowSelected : flags & ~rowFlag::rowSelected;
        if (wanted != flags) rows_.setFlags(row, wanted);
    }
    if (rows_.tradingMode == mode::chosen && rows_.dontSend == 0)
        send_(protocol::msg::tradingSwitch(rows_.at(row).tick ? 1 : -1, rows_.at(row).caption));
}

bool TradingMode::userMayChangeRows() const { return !(rows_.tradingMode == mode::formula && rows_.dontCheck != 0); }

bool TradingMode::userTick(std::size_t row, bool tick) {
    if (!userMayChangeRows()) return false;
    rows_.setTick(row, tick);
    return true;
}

// The mode is stored before the loop so that the rowChanged calls triggered by each setTick
// already see the new mode.
void TradingMode::switchMode(int newMode) {
    manualOrder_.addAccount(kTestAccount);
    rows_.tradingMode = newMode;
    for (std::size_t row = 0; row < rows_.rows().size(); ++row) {
        // the ticks below run the change handler; what it does to rowSelected does not last
        const std::uint32_t flags = rows_.at(row).rowFlags;
        switch (newMode) {
        case mode::all:
            rows_.setTick(row, true);
            break;
        case mode::formula:
            rows_.dontCheck = 0;
            rows_.setTick(row, false);
            rows_.dontCheck = 1;
            break;
        default:
            // Modes 0 and 2 take the tick from the rowSelected flag saved before the tick.
            rows_.setTick(row, (flags & rowFlag::rowSelected) != 0);
            break;
        }
        // This puts back the flags saved before the tick, undoing whatever rowChanged wrote to
        // rowSelected; mode 3 clears the flag instead.
        rows_.setFlags(row, newMode == mode::formula ? flags & ~rowFlag::rowSelected : flags);
    }
    // the user's changes stay refused from the entry into mode 3 on, also when the list was empty
    if (newMode == mode::formula) rows_.dontCheck = 1;
    if (controls_) controls_(newMode);
    // With dontSend set, nothing goes out: neither CM_TR_A nor the per-row switches.
    if (rows_.dontSend != 0) return;
    send_(protocol::msg::tradingMode(newMode));
    if (newMode != mode::chosen) return;
    for (const InstrumentRows::Row& row : rows_.rows())
        send_(protocol::msg::tradingSwitch(row.tick ? 2 : -1, row.caption));
}

void TradingMode::selectAll() {
    for (std::size_t row = 0; row < rows_.rows().size(); ++row) {
        const std::uint32_t flags = rows_.at(row).rowFlags;
        // An unregistered row loses the tick again inside rowChanged, but it still gets
        // rowSelected from the saved flags here.
        rows_.setTick(row, true);
        rows_.setFlags(row, flags | rowFlag::rowSelected);
    }
}

void TradingMode::unselectAll() {
    for (std::size_t row = 0; row < rows_.rows().size(); ++row) {
        const std::uint32_t flags = rows_.at(row).rowFlags;
        rows_.setTick(row, false);
        rows_.setFlags(row, flags & ~rowFlag::rowSelected);
    }
}

void TradingMode::sendTestFlags(bool testMode, bool trace) {
    // This is sent whatever dontSend holds.
    send_(protocol::msg::testFlags(testFlagsOf(testMode, trace)));
}

}  // namespace zelvo::panel
