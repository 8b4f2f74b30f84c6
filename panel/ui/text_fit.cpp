/*
 * Sizes a table's columns from their designed widths and the header texts' needs, and computes the
 * list width those columns require, frame included.
 */
#include "panel/ui/text_fit.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace zelvo::panel {

int fitColumnsToHeaders(QTableView& list, std::span<const int> designed) {
    const QHeaderView& header = *list.horizontalHeader();
    int total = 0;
    for (int column = 0; column < header.count(); ++column) {
        const int needed = header.sectionSizeHint(column);
        if (static_cast<std::size_t>(column) < designed.size()) {
            // A designed 80 with a header needing 95 gives 95; the total adds each set or merely
            // measured width.
            const int width = std::max(designed[static_cast<std::size_t>(column)], needed);
            list.setColumnWidth(column, width);
            total += width;
        } else {
            total += needed;
        }
    }
    return total;
}

// 300 pixels of columns in a frame 1 pixel wide gives 302.
int listWidthFor(const QTableView& list, int columns) { return columns + 2 * list.frameWidth(); }

}  // namespace zelvo::panel
