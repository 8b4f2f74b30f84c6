/*
 * Keeps the wizard's page changes with its owner. The tab bar hands painting to drawTab when one
 * is set, and clicks on another usable tab only emit tabChosen. PageControl forwards that as
 * pageChosen and turns Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+PageUp or PageDown into the same signal.
 */
#include "wizard/ui/page_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zelvo::wizard::ui {

WizardTabBar::WizardTabBar(QWidget* parent) : QTabBar(parent) {
    // arrow keys on a focused tab bar would change the page behind the owner's back
    setFocusPolicy(Qt::NoFocus);
}

void WizardTabBar::paintEvent(QPaintEvent* event) {
    if (!drawTab) {
        QTabBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i)) drawTab(painter, i, tabRect(i), i == currentIndex());
}

void WizardTabBar::mousePressEvent(QMouseEvent* event) {
    const int index = tabAt(event->position().toPoint());
    // A click outside any tab (index -1), on the current, hidden or disabled tab, or with another
    // button goes to the base bar.
    if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex() && isTabVisible(index) &&
        isTabEnabled(index)) {
        event->accept();
        emit tabChosen(index);
        return;
    }
    QTabBar::mousePressEvent(event);
}

// Ignored so that scrolling over the bar never switches the page.
void WizardTabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

PageControl::PageControl(QWidget* parent) : QTabWidget(parent), bar_(new WizardTabBar(this)) {
    setTabBar(bar_);
    connect(bar_, &WizardTabBar::tabChosen, this, &PageControl::pageChosen);
}

void PageControl::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Tab: step = (event->modifiers() & Qt::ShiftModifier) ? -1 : 1; break;
        case Qt::Key_Backtab:
        case Qt::Key_PageUp: step = -1; break;
        case Qt::Key_PageDown: step = 1; break;
        default: break;
        }
    }
    if (step == 0 || count() == 0) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // the next visible page, round the end
    for (int i = 1; i < count(); ++i) {
        // The double modulo keeps a backward step in range: with 6 pages, current 0 and step -1, i
        // = 1 gives ((-1 % 6) + 6) % 6 = 5.
        const int index = ((currentIndex() + step * i) % count() + count()) % count();
        // The loop never reaches the current page; when no other page is visible and enabled,
        // nothing is emitted and the key is still consumed.
        if (bar_->isTabVisible(index) && bar_->isTabEnabled(index)) {
            emit pageChosen(index);
            return;
        }
    }
}

}  // namespace zelvo::wizard::ui
