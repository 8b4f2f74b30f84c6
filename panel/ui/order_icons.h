#pragma once
// The order icons `icons`: six 16 x 16 pictures drawn in code, by the order box's status look:
// 0 accepted or active, 1 cancelled, 2 executed or modified, 3 any other state, 4 rejected,
// 5 archived.
#include <QPixmap>

#include <vector>

namespace zelvo::panel {

inline constexpr int kOrderIconSize = 16;

std::vector<QPixmap> makeOrderIcons();

}  // namespace zelvo::panel
