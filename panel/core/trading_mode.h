#pragma once
// The trading mode and the instruments chosen for trading: the handlers behind the mode group
// "Autotrading", the instrument list (a change of a row, whoever made it), its select-all and
// unselect-all items and the test and trace items, with the CM_TR_A and CM_TR_S messages they
// send to the library; and how a row is drawn. UI thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "panel/core/instrument_rows.h"
#include "panel/core/manual_order_model.h"
#include "panel/core/panel_colours.h"

namespace zelvo::panel {

// tradingMode
namespace mode {
inline constexpr int off = 0;
inline constexpr int all = 1;
inline constexpr int chosen = 2;
inline constexpr int formula = 3;
}  // namespace mode

// The account the first switch of the mode offers to the manual order window.
inline constexpr char kTestAccount[] = "test";

// Which controls a mode leaves enabled.
struct ModeControls {
    bool selectItems;   // select all, unselect all and the test mode: mode 0 only
    bool list;          // instruments: all but mode 1
    bool chosenItems;   // the group's items 1 and 2: all but mode 3, which is left only to mode 0
};
ModeControls modeControls(int tradingMode);

// How a row is painted: white background; bold when ticked outside mode 0, else italic; a row the
// library never announced italic and grey; weakened protections red over everything.
struct RowLook {
    bool bold = false;
    bool italic = false;
    std::uint32_t colour = kBlack;  // text, 0xRRGGBB
    std::uint32_t background = kWhite;
    friend bool operator==(const RowLook&, const RowLook&) = default;
};
RowLook rowLook(const InstrumentRows::Row& row, int tradingMode);

// testFlags of CM_TR_A: 4 for trace, plus 1 for the test mode.
int testFlagsOf(bool testMode, bool trace);

class TradingMode {
public:
    using Sender = std::function<void(std::string_view messageText)>;

    // Becomes the rows' change handler for its lifetime.
    TradingMode(InstrumentRows& rows, ManualOrderModel& manualOrder, Sender send);
    ~TradingMode();
    TradingMode(const TradingMode&) = delete;
    TradingMode& operator=(const TradingMode&) = delete;

    // A change of a row: a tick or the selection (State), a new row or a quantity (Text). A row
    // the library never announced loses its tick; outside mode 1 rowSelected follows the tick; in
    // mode 2 the row's switch goes to the library (1 ticked, -1 not) unless dontSend is set.
    void rowChanged(std::size_t row, InstrumentRows::RowChange kind);
    // Whether the user may tick, untick or select a row: not in mode 3 once dontCheck is set.
    bool userMayChangeRows() const;
    // The user's click on a row's box: refused as above, else the tick changes (and the change
    // handler runs). Whether the click was taken.
    bool userTick(std::size_t row, bool tick);

    // The mode group's index changed to `newMode`: the "test" account offered, every row's tick
    // set for the mode with its flags kept (mode 3 drops rowSelected), the controls told, then
    // CM_TR_A and, in mode 2, one CM_TR_S per row (2 ticked, -1 not).
    void switchMode(int newMode);
    // Every row ticked (unannounced rows lose it again) and chosen; every row unticked and not.
    void selectAll();
    void unselectAll();
    // Either flag item was clicked (its tick already flipped): CM_TR_A with TEST, always sent.
    void sendTestFlags(bool testMode, bool trace);

    int tradingMode() const { return rows_.tradingMode; }

    // Runs during the mode switch once the ticks are set, before anything is sent: the window sets
    // the controls' enabled states, repaints the list and moves the focus.
    void setControlsHook(std::function<void(int tradingMode)> hook) { controls_ = std::move(hook); }

private:
    InstrumentRows& rows_;
    ManualOrderModel& manualOrder_;
    Sender send_;
    std::function<void(int)> controls_;
};

}  // namespace zelvo::panel
