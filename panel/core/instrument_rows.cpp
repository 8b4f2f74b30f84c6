/*
 * Finds or adds rows by caption and changes their quantity, tick and flags. Each change tells the
 * view first and then the row change handler.
 */
#include "panel/core/instrument_rows.h"

#include "panel/core/caption_rows.h"

namespace zelvo::panel {

std::optional<std::size_t> InstrumentRows::find(std::string_view caption) const {
    return findCaption(rows_, caption);
}

std::size_t InstrumentRows::findOrAdd(std::string_view caption) {
    // An existing row is returned without any notification.
    if (const std::optional<std::size_t> row = find(caption)) return *row;
    const std::size_t index = sortedPlace(rows_, caption);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), Row{std::string(caption), {}, false, 0});
    // The view learns of the insertion before the handler hears of the row's text.
    tell(Change::Inserted, static_cast<int>(index));
    changed(index, RowChange::Text);
    return index;
}

void InstrumentRows::addItem(const std::vector<std::string>& params, int withQuantity) {
    if (params.empty()) return;
    std::string quantity;
    // For example "X", "100", "(20)" give "100 (20)", and "X", "100" give "100 ".
    if (params.size() >= 2) quantity = params[1] + ' ';
    if (params.size() >= 3) quantity += params[2];
    const std::size_t row = findOrAdd(params[0]);
    // With withQuantity 0 the quantity stays as it was, but a row that was just added has still
    // been reported by findOrAdd.
    if (withQuantity != 0) {
        rows_[row].quantity = std::move(quantity);
        tell(Change::Changed, static_cast<int>(row));
        changed(row, RowChange::Text);
    }
}

void InstrumentRows::clearQuantities() {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].quantity.empty()) continue;
        rows_[row].quantity.clear();
        tell(Change::Changed, static_cast<int>(row));
        changed(row, RowChange::Text);
    }
}

void InstrumentRows::setTick(std::size_t row, bool tick) {
    // at throws std::out_of_range for a row past the end.
    if (rows_.at(row).tick == tick) return;
    rows_[row].tick = tick;
    tell(Change::Changed, static_cast<int>(row));
    changed(row, RowChange::State);
}

void InstrumentRows::setFlags(std::size_t row, std::uint32_t flags) {
    // Only the view is told; the row change handler is not called for flags.
    rows_.at(row).rowFlags = flags;
    tell(Change::Changed, static_cast<int>(row));
}

}  // namespace zelvo::panel
