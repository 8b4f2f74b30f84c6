#pragma once
// The rule of the panel's list views whose rows are kept sorted by caption: a caption is found
// without regard to case, and a new one goes before the first row whose caption sorts after it.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"

namespace zelvo::panel {

// The row whose `caption` equals `caption` without regard to case.
template <typename Row>
std::optional<std::size_t> findCaption(const std::vector<Row>& rows, std::string_view caption) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (platform::equalsIgnoreCase(rows[i].caption, caption)) return i;
    }
    return std::nullopt;
}

// Where a row with `caption` belongs.
template <typename Row>
std::size_t sortedPlace(const std::vector<Row>& rows, std::string_view caption) {
    const auto place = std::find_if(rows.begin(), rows.end(),
                                    [&](const Row& row) { return platform::lessIgnoreCase(caption, row.caption); });
    return static_cast<std::size_t>(place - rows.begin());
}

}  // namespace zelvo::panel
