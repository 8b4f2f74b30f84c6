/*
 * Centres a secondary window once and brings it to the front. The caller owns the placed flag, the
 * only state here, so later calls leave the window wherever it was moved.
 */
#include "panel/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zelvo::panel {

namespace {

// the primary screen before the window was ever shown
void centreOnScreen(QWidget& window) {
    // This is the window's own screen once it has one, else the primary screen; with neither, the
    // window stays put.
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace

void centreFirstTime(QWidget& window, bool& placed) {
    if (placed) return;
    centreOnScreen(window);
    placed = true;
}

void showInFront(QWidget& window, bool& placed) {
    centreFirstTime(window, placed);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace zelvo::panel
