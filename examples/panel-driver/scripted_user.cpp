/*
 * Carries out queued actions on the panel's real widgets through QTest, finding each widget by its
 * object name. add records an action as waiting and queues it. Each tick starts the next queued
 * action when none is running, turns it into a list of steps, and tries the current step once. A
 * step that answers false is tried again on later ticks until the action's deadline, which is set
 * once at its start and covers all of its steps. states_ and queue_ are filled in the same order,
 * so current_ always points at the running action's state.
 */
#include "examples/panel-driver/scripted_user.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <iostream>

#include "common/radio_group.h"
#include "panel/ui/instrument_list_model.h"
#include "panel/ui/panel_program.h"
#include "protocol/zelvo_order.h"

namespace zelvo::driver {

namespace {

// Searches the parent's children by object name and gives null when the parent is null or no child
// of type T has that name, so each step can answer false instead of failing.
template <typename T>
T* named(const QObject* parent, const char* name) {
    return parent == nullptr ? nullptr : parent->findChild<T*>(QString::fromLatin1(name));
}

// Whether every ticker has its row in the main window's list, registered by the library.
bool rowsRegistered(const panel::MainWindow& main, const std::vector<std::string>& tickers) {
    // Without the list, or with a model that is not the panel's instrument model, the rows count
    // as not registered and the step waits.
    const auto* instrumentList = named<QTableView>(&main, "lvAktywne");
    const auto* model =
        instrumentList == nullptr ? nullptr : qobject_cast<const panel::InstrumentListModel*>(instrumentList->model());
    if (model == nullptr) return false;
    // Each ticker must have a row and that row must carry the registered flag. An empty ticker
    // list passes as soon as the model is found.
    for (const std::string& ticker : tickers) {
        const std::optional<std::size_t> row = model->rows().find(ticker);
        if (!row || !model->rows().at(*row).has(panel::rowFlag::rowRegistered)) return false;
    }
    return true;
}

void rightClick(QWidget& widget) {
    // The click goes to the top-level window's QWindow, at the widget's centre translated into
    // window coordinates, and not straight to the widget.
    QTest::mouseClick(widget.window()->windowHandle(), Qt::RightButton, {},
                      widget.mapTo(widget.window(), widget.rect().center()));
}

// The number as the user types it in their locale ("150.5" becomes "150,5" in Polish).
QString typed(const std::string& number) {
    bool ok = false;
    const double value = QString::fromStdString(number).toDouble(&ok);
    // Only text that parses as a number is reformatted. The current locale's group separator is
    // removed, so a large limit is typed without one. Text that does not parse is typed unchanged.
    return ok ? QLocale().toString(value, 'g', 15).remove(QLocale().groupSeparator()) : QString::fromStdString(number);
}

}  // namespace

void ScriptedUser::add(Action action) {
    // The state entry is pushed together with the queued action, so the nth state belongs to the
    // nth action started.
    states_.push_back({action.text, "waiting"});
    queue_.push_back(std::move(action));
}

void ScriptedUser::start() {
    if (queue_.empty()) return;
    const Action action = queue_.front();
    queue_.pop_front();
    steps_ = stepsOf(action);
    step_ = 0;
    // One deadline for the whole action. A slow first step leaves less time for the steps after
    // it.
    deadline_ = std::chrono::steady_clock::now() + limit_;
    running_ = true;
}

void ScriptedUser::tick() {
    // When the last action ended on the previous tick, the next one starts here. Nothing happens
    // while the queue is empty.
    if (!running_) start();
    if (!running_) return;
    ActionState& state = states_[current_];
    if (steps_[step_]()) {
        // A step that succeeds moves on to the next step, which is first tried on the next tick.
        // After the last step the action is done.
        if (++step_ < steps_.size()) return;
        state.state = "done";
    } else if (std::chrono::steady_clock::now() < deadline_) {
        return;
    } else {
        state.state = "failed";
        std::cerr << "panel-driver: the action \"" << state.text << "\" failed at its step " << step_ + 1 << '\n';
    }
    // Whether it ended done or failed, the action is over. The next tick starts the following
    // action.
    running_ = false;
    ++current_;
}

std::vector<ScriptedUser::Step> ScriptedUser::stepsOf(const Action& action) {
    panel::MainWindow& main = *program_.mainWindow();
    switch (action.kind) {
    case Action::Kind::Rows:
        return {[&main, tickers = action.tickers] { return rowsRegistered(main, tickers); }};

    case Action::Kind::Mode:
        // Item texts are compared with their '&' mnemonic markers removed, so "&Auto" matches
        // "Auto". Disabled items are skipped.
        return {[&main, text = QString::fromStdString(action.word)] {
            auto* modeGroup = named<common::RadioGroup>(&main, "rgAuto");
            for (int i = 0; modeGroup != nullptr && i < modeGroup->count(); ++i) {
                QRadioButton* item = modeGroup->item(i);
                if (item->text().remove(QLatin1Char('&')) != text || !item->isEnabled()) continue;
                // The click lands 8 px from the item's left edge, halfway down. The step succeeds
                // only once the item reads as checked, otherwise it is tried again.
                if (!item->isChecked()) QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
                return item->isChecked();
            }
            return false;
        }};

    case Action::Kind::Buy:
    case Action::Kind::Sell: {
        panel::ManualOrderWindow* window = program_.manualOrderWindow();
        // The button's object name chooses the side of the order.
        const char* button = action.kind == Action::Kind::Buy ? "BitBtn1" : "BitBtn2";
        return {
            // "&Zlecenia" → "&Nowe"
            [&main, window] {
                // Triggering the "Nowe1" action is repeated on each tick until the manual order
                // window is visible.
                if (window->isVisible()) return true;
                if (QAction* nowe = named<QAction>(&main, "Nowe1")) nowe->trigger();
                return window->isVisible();
            },
            [window, action] {
                auto* tickerBox = named<QComboBox>(window, "cmbTickers");
                auto* quantitySpin = named<QSpinBox>(window, "csCount");
                auto* limitEdit = named<QLineEdit>(window, "edLimit");
                if (tickerBox == nullptr || quantitySpin == nullptr || limitEdit == nullptr) return false;
                // Each field is selected first, so the typed keys replace what it held. For
                // example, quantity 10 over an old 5 gives 10, not 510.
                tickerBox->lineEdit()->selectAll();
                QTest::keyClicks(tickerBox->lineEdit(), QString::fromStdString(action.tickers.front()));
                quantitySpin->selectAll();
                QTest::keyClicks(quantitySpin, QString::number(action.quantity));
                limitEdit->selectAll();
                QTest::keyClicks(limitEdit, typed(action.limit));
                return true;
            },
            [window, button] {
                auto* b = named<QPushButton>(window, button);
                if (b == nullptr || !b->isEnabled()) return false;
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            },
        };
    }

    case Action::Kind::Cancel: {
        const std::string id = action.word;
        return {
            // the user picks the order's item from the box
            [&main, &orders = program_.core()->state().orders, id] {
                auto* orderBox = named<QComboBox>(&main, "cmbOrder");
                if (orderBox == nullptr) return false;
                for (int i = 0; i < orderBox->count(); ++i) {
                    // Each item's data is an index into the core's order list. Items with an
                    // out-of-range index, or whose order has a different ordId, are passed over.
                    const std::size_t order = orderBox->itemData(i).toULongLong();
                    if (order >= orders.count() || orders.at(order).ordId != id) continue;
                    if (orderBox->currentIndex() != i) {
                        // The choice is made by opening the drop-down list and clicking the item's
                        // row in its view. The step succeeds only when the box's current index has
                        // moved to that item.
                        orderBox->showPopup();
                        QAbstractItemView* list = orderBox->view();
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                          list->visualRect(list->model()->index(i, 0)).center());
                    }
                    return orderBox->currentIndex() == i;
                }
                return false;
            },
            // opens the pop-up over it and clicks "Anuluj"
            [&main] {
                auto* orderBox = named<QComboBox>(&main, "cmbOrder");
                auto* orderMenu = named<QMenu>(&main, "popOrder");
                QAction* anuluj = named<QAction>(&main, "Anuluj1");
                if (orderBox == nullptr || orderMenu == nullptr || anuluj == nullptr) return false;
                // On the first try the box is right-clicked and the step answers false. The menu
                // item is clicked only on a later tick, once the menu is visible and "Anuluj1" is
                // enabled.
                if (!orderMenu->isVisible()) {
                    rightClick(*orderBox);
                    return false;
                }
                if (!anuluj->isEnabled()) return false;
                QTest::mouseClick(orderMenu, Qt::LeftButton, {}, orderMenu->actionGeometry(anuluj).center());
                return true;
            },
        };
    }
    }
    return {};
}

}  // namespace zelvo::driver
