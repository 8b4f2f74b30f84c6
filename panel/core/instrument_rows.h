#pragma once
// The rows of the main window's instrument list as a model: one row per instrument the library
// registered or an account holds, kept sorted by caption and found by caption without regard to
// case, with its quantity text, its tick and its flags; and the trading mode with the two flags
// that keep a change of a row from being sent or refused. Rows are never removed. Every change of
// a row's tick or text is reported to the row change handler, whoever made it, as the list view
// reports it; a change of the flags alone is not.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::panel {

// rowFlags
namespace rowFlag {
inline constexpr std::uint32_t rowRegistered = 0x1;    // announced by NAME
inline constexpr std::uint32_t rowSelected = 0x4;      // chosen for trading
inline constexpr std::uint32_t rowLowProtection = 0x8; // checkTime and checkDate not both on
}  // namespace rowFlag

class InstrumentRows {
public:
    struct Row {
        std::string caption;
        std::string quantity;  // the "Ilość [szt.] (blokada)" column
        bool tick = false;
        std::uint32_t rowFlags = 0;

        bool has(std::uint32_t flag) const { return (rowFlags & flag) != 0; }
    };

    // A row was added at `row` (the later ones moved down), or one row (-1: every row) changed.
    enum class Change { Inserted, Changed };
    using Listener = std::function<void(Change change, int row)>;
    // What changed in a row for the row change handler: its tick (its state) or its texts (a new
    // row, a quantity).
    enum class RowChange { State, Text };
    using RowChangeHandler = std::function<void(std::size_t row, RowChange kind)>;

    // The row whose caption equals `caption` without regard to case.
    std::optional<std::size_t> find(std::string_view caption) const;
    // That row, or a new one at its sorted place: unticked, flags 0, no quantity.
    std::size_t findOrAdd(std::string_view caption);

    // A command's parameters: the row of the first (added when missing) and, with
    // `withQuantity`, its quantity text: the second parameter and a blank, then the third
    // ("100 " or "100 (20)"); empty with one parameter. Nothing without parameters.
    void addItem(const std::vector<std::string>& params, int withQuantity);
    // Empties the quantity text of every row that has one.
    void clearQuantities();

    // Ticks or unticks the row; setting the tick it has is no change.
    void setTick(std::size_t row, bool tick);
    void setFlags(std::size_t row, std::uint32_t flags);

    const std::vector<Row>& rows() const { return rows_; }
    const Row& at(std::size_t row) const { return rows_.at(row); }

    // tradingMode: 0 off, 1 all instruments, 2 chosen instruments, 3 the formulas decide.
    int tradingMode = 0;
    int dontSend = 0;   // while not 0 a change of a row sends nothing to the library
    int dontCheck = 0;  // while not 0 in mode 3 a change of a row is refused

    // The view's listener, told first of every change.
    void setListener(Listener listener) { listener_ = std::move(listener); }
    // The row change handler, run after the view was told; it may change the row again.
    void setRowChangeHandler(RowChangeHandler handler) { rowChanged_ = std::move(handler); }

private:
    void tell(Change change, int row) const {
        if (listener_) listener_(change, row);
    }
    void changed(std::size_t row, RowChange kind) const {
        if (rowChanged_) rowChanged_(row, kind);
    }

    std::vector<Row> rows_;
    Listener listener_;
    RowChangeHandler rowChanged_;
};

}  // namespace zelvo::panel
