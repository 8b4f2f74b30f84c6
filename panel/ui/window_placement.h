#pragma once
// Where the panel's secondary windows open.
class QWidget;

namespace zelvo::panel {

// Centres the window on the screen it is on (the primary screen before it was ever shown).
void centreOnScreen(QWidget& window);

}  // namespace zelvo::panel
