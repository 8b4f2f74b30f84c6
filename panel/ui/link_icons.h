#pragma once
// The link pictures: five 16 x 16 pictures drawn in code, by the link display's picture
// numbers: 0 on-line, 1 slow link, 2 error, 3 connecting, 4 the blink picture; and the program's
// own icon, which the main window shows until the first link state.
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace zelvo::panel {

inline constexpr int kLinkIconSize = 16;

std::vector<QPixmap> makeLinkIcons();
QIcon makeProgramIcon();

}  // namespace zelvo::panel
