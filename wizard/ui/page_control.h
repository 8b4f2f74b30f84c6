#pragma once
// The wizard's page control: the owner draws every tab, and a change of page the user asks for
// (a click on a tab, Ctrl+Tab) is only reported, so that the owner runs its work before and after
// the change itself. Changing the page from code runs none of that.
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace zelvo::wizard::ui {

class WizardTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit WizardTabBar(QWidget* parent = nullptr);

    // Draws tab `index` into `rect`; `active` for the current tab.
    std::function<void(QPainter&, int index, const QRect& rect, bool active)> drawTab;

signals:
    void tabChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    WizardTabBar* wizardTabBar() const { return bar_; }

signals:
    // The user asks for another page; the current page has not changed yet.
    void pageChosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WizardTabBar* bar_;
};

}  // namespace zelvo::wizard::ui
