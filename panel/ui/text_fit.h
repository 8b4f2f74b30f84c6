#pragma once
// Sizes that show the windows' texts whole in whatever font the system gives for the designed
// one: never smaller than designed, larger where that font needs it.
#include <span>

class QTableView;

namespace zelvo::panel {

// Sets the list's first columns to their designed widths, each widened as far as its header text
// needs; a column past the designed ones is measured only. The width all its columns need.
int fitColumnsToHeaders(QTableView& list, std::span<const int> designed);

// The width of a list whose columns take `columns` pixels, its frame included.
int listWidthFor(const QTableView& list, int columns);

}  // namespace zelvo::panel
