#pragma once
// Where the panel's secondary windows open.
class QWidget;

namespace zelvo::panel {

// Shows the window and brings it to the front; the first time (`placed` still false) it is
// centred on the screen it is on first.
void showInFront(QWidget& window, bool& placed);

// The window centred on its screen the first time only (`placed` still false); for windows that
// show themselves, as a modal dialog does.
void centreFirstTime(QWidget& window, bool& placed);

}  // namespace zelvo::panel
