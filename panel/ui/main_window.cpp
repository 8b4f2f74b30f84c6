/*
 * Builds the panel's main window as a view of PanelCore and keeps it in step with the core. The
 * constructor builds every widget, copies what the core already holds into the order box and the
 * log memo, and only then registers as the core's listener; from there the overridden listener
 * methods repaint from the core's state. User actions in the menus, the mode group, the order box
 * and the instrument list go straight to the core's trading, order-action and menu-action objects.
 * A 300 ms timer redraws the caption and link picture and closes the window once the library is
 * gone. Log lines are batched: logLineAdded only counts them, and flushMemo later removes dropped
 * lines from the bottom and inserts new ones at the top, newest first.
 */
#include "panel/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStringList>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "common/radio_group.h"
#include "panel/core/settings_file.h"
#include "panel/ui/instrument_list_model.h"
#include "panel/ui/link_icons.h"
#include "panel/ui/order_combo.h"
#include "panel/ui/text_fit.h"
#include "platform/ini_file.h"

namespace zelvo::panel {

namespace {
constexpr int kBlinkTimerMs = 300;
// The panel is fixed at the larger of this and the list's needed width, e.g. a list needing 250 px
// gives a 250 px panel.
constexpr int kLeftPanelWidth = 235;  // the least: wider where the font needs it for the instrument list
constexpr int kInstrumentColumns[] = {108, 120};
// the memo's share when it is switched on; with it off the window is its left panel and 1 px
constexpr int kMemoWidth = 256;
// With the memo off the window is pinned to the left panel plus this, e.g. 235 + 1 = 236 px.
constexpr int kNarrowExtra = 1;
}  // namespace

MainWindow::MainWindow(PanelCore& core, common::MessageBoxes& boxes, QWidget* parent)
    : QMainWindow(parent), core_(core), boxes_(boxes), linkIcons_(makeLinkIcons()), programIcon_(makeProgramIcon()) {
    buildWindow();
    // what the core holds already, then every change
    orderBoxChanged(OrderBox::Change::Reset, -1);
    if (!core_.memo().lines().empty()) {
        // Counts every held line as new so that flushMemo, called directly here rather than
        // through the timer, shows them all at once.
        memoAdded_ = core_.memo().lines().size();
        flushMemo();
    }
    // Subscribed last, so no change is reported before the widgets it would touch exist.
    core_.setListener(this);
}

MainWindow::~MainWindow() {
    // Unsubscribes first, so the core cannot call into a window that is half destroyed.
    core_.setListener(nullptr);
    // the views go while the state they show and the handlers they call are whole
    delete takeCentralWidget();
}

void MainWindow::buildWindow() {
    setObjectName(QStringLiteral("fmTarvisor"));
    setWindowTitle(QString::fromUtf8(kMainCaptionAtStart));
    setWindowIcon(programIcon_);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // on top of other windows; no close button where the window manager honours the hints
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

    // Must come before the order box and limitWidth: orderMenusChanged needs cancelAllItem, and
    // limitWidth reads showLogItem, both created here.
    buildMainMenu();

    auto* client = new QWidget(this);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    // No margins or spacing, so the left panel's fixed width plus kNarrowExtra is the whole client
    // width.
    layout->setSpacing(0);
    // left: the mode group, the order box and the instrument list
    leftPanel = new QWidget(client);
    leftPanel->setObjectName(QStringLiteral("Panel2"));
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    modeGroup = new common::RadioGroup(QStringLiteral("Autotrading"), leftPanel);
    modeGroup->setObjectName(QStringLiteral("rgAuto"));
    modeGroup->addItems({QStringLiteral("Wyłączony"), QStringLiteral("Włączony dla wszystkich walorów"),
                      QStringLiteral("Włączony dla wybranych walorów"), QStringLiteral("Kontrolowany poprzez AFL")});
    // The group starts at the off mode; the real mode comes later through tradingModeSwitched.
    modeGroup->setItemIndex(mode::off);
    // the handler runs when the index changed, not for a click on the item already chosen
    connect(modeGroup, &common::RadioGroup::itemClicked, this, [this](int index) {
        if (index != core_.trading().tradingMode()) core_.trading().switchMode(index);
    });
    const QFont labelFont(QStringLiteral("Arial"), 8);
    auto* ordersLabel = new QLabel(QStringLiteral("Bieżące zlecenia:"), leftPanel);
    ordersLabel->setFont(labelFont);
    buildOrderBox(*leftPanel);
    ordersLabel->setBuddy(orderBox);
    auto* tickersLabel = new QLabel(QStringLiteral("Walory objęte autotradingiem:"), leftPanel);
    tickersLabel->setFont(labelFont);
    left->addWidget(modeGroup);
    left->addWidget(ordersLabel);
    left->addWidget(orderBox);
    left->addWidget(tickersLabel);
    // Stretch 1: the list takes whatever height the labels, group and box leave.
    left->addWidget(buildInstrumentList(leftPanel), 1);
    tickersLabel->setBuddy(instrumentList);
    // the designed width, or wider where the font needs it to show the instrument list's columns
    const int listWidth = listWidthFor(*instrumentList, fitColumnsToHeaders(*instrumentList, kInstrumentColumns));
    // setFixedWidth also pins the minimum and maximum, which limitWidth relies on when it reads
    // leftPanel->width().
    leftPanel->setFixedWidth(std::max(kLeftPanelWidth, listWidth));
    // right: the log memo, hidden until its menu item is ticked
    logMemo = new QPlainTextEdit(client);
    logMemo->setObjectName(QStringLiteral("Memo1"));
    logMemo->setReadOnly(true);
    // the panel's own edits of a read-only memo need no undo: kept, they would grow all day
    logMemo->setUndoRedoEnabled(false);
    logMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    logMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logMemo->hide();
    layout->addWidget(leftPanel);
    // Stretch 1: the memo takes all width beyond the fixed left panel once it shows.
    layout->addWidget(logMemo, 1);
    setCentralWidget(client);
    resize(463, 429);
    // The memo item is unticked here, so this clamps the 463 px just set down to the left panel's
    // width plus 1.
    limitWidth();
    move(0, 0);  // the designed position

    blinkTimer = new QTimer(this);
    blinkTimer->setObjectName(QStringLiteral("Timer1"));
    blinkTimer->setInterval(kBlinkTimerMs);
    connect(blinkTimer, &QTimer::timeout, this, [this] { showLinkState(); });
    // Runs for the window's whole life until closeEvent stops it; each tick calls showLinkState.
    blinkTimer->start();
}

void MainWindow::buildMainMenu() {
    QMenu* zlecenia = menuBar()->addMenu(QStringLiteral("&Zlecenia"));
    zlecenia->setObjectName(QStringLiteral("Zlecenia1"));
    newOrderItem = zlecenia->addAction(QStringLiteral("&Nowe"));
    newOrderItem->setObjectName(QStringLiteral("Nowe1"));
    connect(newOrderItem, &QAction::triggered, this, [this] { core_.orderActions().showManualOrder(); });
    cancelAllItem = zlecenia->addAction(QStringLiteral("&Anuluj wszystkie"));
    cancelAllItem->setObjectName(QStringLiteral("Anulujwszystkie1"));
    connect(cancelAllItem, &QAction::triggered, this, [this] { core_.orderActions().cancelAllOrders(); });

    buildInformationMenu();

    QMenu* opcje = menuBar()->addMenu(QStringLiteral("&Opcje"));
    opcje->setObjectName(QStringLiteral("Opcje1"));
    reconnectItem = opcje->addAction(QStringLiteral("Połącz ponownie z KIV"));
    reconnectItem->setObjectName(QStringLiteral("mnLinkKIV"));
    // Reconnect is passed to the core directly; the window learns the result through the link
    // status on later ticks.
    connect(reconnectItem, &QAction::triggered, this, [this] { core_.reconnect(); });
    opcje->addSeparator();
    buildOptionsMenu(opcje);

    // an item of the bar itself, enabled whenever an alert starts a sound
    silenceItem = menuBar()->addAction(QStringLiteral("&Wycisz"));
    silenceItem->setObjectName(QStringLiteral("Wycisz1"));
    connect(silenceItem, &QAction::triggered, this, [this] { core_.menuActions().silence(); });
    // Gives the item its first enabled state from the core before any alert is reported.
    silenceChanged();
}

void MainWindow::buildInformationMenu() {
    QMenu* informacje = menuBar()->addMenu(QStringLiteral("&Informacje"));
    informacje->setObjectName(QStringLiteral("Informacje1"));
    orderReportsItem = informacje->addAction(QStringLiteral("O &zleceniach.."));
    orderReportsItem->setObjectName(QStringLiteral("Ozleceniach1"));
    connect(orderReportsItem, &QAction::triggered, this, [this] { core_.orderActions().showOrderReports(); });
    accountsItem = informacje->addAction(QStringLiteral("O &kontach.."));
    accountsItem->setObjectName(QStringLiteral("Okontach1"));
    connect(accountsItem, &QAction::triggered, this, [this] { core_.menuActions().showAccounts(); });
    limitsItem = informacje->addAction(QStringLiteral("O &limitach.."));
    limitsItem->setObjectName(QStringLiteral("Olimitach1"));
    connect(limitsItem, &QAction::triggered, this, [this] { core_.menuActions().showLimits(); });
    informacje->addSeparator()->setObjectName(QStringLiteral("N1"));
    aboutItem = informacje->addAction(QStringLiteral("O programie.."));
    aboutItem->setObjectName(QStringLiteral("Oprogramie1"));
    connect(aboutItem, &QAction::triggered, this, [this] {
        // The QPointer also reads null once the box has been deleted, so a click then does
        // nothing.
        if (aboutBox_) aboutBox_->showAbout();
    });
}

void MainWindow::buildOrderBox(QWidget& parent) {
    // The combo works on the core's order list directly; its items themselves come from
    // orderBoxChanged.
    orderBox = new OrderCombo(core_.state().orders, &parent);
    orderBox->setObjectName(QStringLiteral("cmbOrder"));
    orderBox->setFont(QFont(QStringLiteral("Tahoma"), 8));

    // the user's pick
    connect(orderBox, &QComboBox::activated, this, [this](int item) { core_.orderActions().pick(item); });

    // its pop-up acts on the order it opened over
    orderMenu = new QMenu(orderBox);
    orderMenu->setObjectName(QStringLiteral("popOrder"));
    detailsItem = orderMenu->addAction(QStringLiteral("Informacje"));
    detailsItem->setObjectName(QStringLiteral("Informacje2"));
    refreshItem = orderMenu->addAction(QStringLiteral("Odśwież"));
    refreshItem->setObjectName(QStringLiteral("Odwie1"));
    cancelItem = orderMenu->addAction(QStringLiteral("Anuluj"));
    cancelItem->setObjectName(QStringLiteral("Anuluj1"));
    connect(detailsItem, &QAction::triggered, this, [this] { core_.orderActions().showOrderDetails(); });
    connect(refreshItem, &QAction::triggered, this, [this] { core_.orderActions().refreshOrderState(); });
    connect(cancelItem, &QAction::triggered, this, [this] { core_.orderActions().cancelOrder(); });
    orderBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(orderBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The core is told before the menu appears, so the order it acts on and the items' states
        // are fixed for this opening.
        core_.orderActions().menuOpened();
        orderMenu->popup(orderBox->mapToGlobal(at));
    });
    // aboutToHide fires whether an item was chosen or the menu was dismissed, so every menuOpened
    // is matched.
    connect(orderMenu, &QMenu::aboutToHide, this, [this] { core_.orderActions().menuClosed(); });
    // Sets the cancel items' first enabled states, which needs cancelAllItem from buildMainMenu.
    orderMenusChanged();
}

QWidget* MainWindow::buildInstrumentList(QWidget* parent) {
    instrumentList = new QTableView(parent);
    instrumentList->setObjectName(QStringLiteral("lvAktywne"));
    // Parented to the list, so the model goes with the view.
    instrumentModel_ = new InstrumentListModel(core_.state().instruments, core_.trading(), instrumentList);
    instrumentList->setModel(instrumentModel_);
    instrumentList->setItemDelegate(new InstrumentRowDelegate(instrumentList));
    instrumentList->setShowGrid(true);
    instrumentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    instrumentList->setSelectionMode(QAbstractItemView::SingleSelection);
    instrumentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    instrumentList->verticalHeader()->hide();
    instrumentList->horizontalHeader()->setSectionsClickable(false);
    instrumentList->setToolTip(QString::fromUtf8(kInstrumentListHint));
    // a change of the selection is a change of each row it touches
    connect(instrumentList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Both selections give one index per column, so a row appears twice; the set
                // reports each row once, e.g. moving from row 2 to row 5 gives indexes for rows 5,
                // 5, 2, 2 and two calls.
                std::set<int> rows;
                for (const QModelIndex& index : selected.indexes()) rows.insert(index.row());
                for (const QModelIndex& index : deselected.indexes()) rows.insert(index.row());
                for (int row : rows)
                    core_.trading().rowChanged(static_cast<std::size_t>(row), InstrumentRows::RowChange::State);
            });

    instrumentMenu = new QMenu(instrumentList);
    instrumentMenu->setObjectName(QStringLiteral("popTickers"));
    selectAllItem = instrumentMenu->addAction(QStringLiteral("Zaznacz wszystkie"));
    selectAllItem->setObjectName(QStringLiteral("Zaznacz"));
    connect(selectAllItem, &QAction::triggered, this, [this] { core_.trading().selectAll(); });
    unselectAllItem = instrumentMenu->addAction(QStringLiteral("Odznacz wszystkie"));
    unselectAllItem->setObjectName(QStringLiteral("Odznacz"));
    connect(unselectAllItem, &QAction::triggered, this, [this] { core_.trading().unselectAll(); });
    instrumentList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(instrumentList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { instrumentMenu->popup(instrumentList->viewport()->mapToGlobal(at)); });
    return instrumentList;
}

void MainWindow::buildOptionsMenu(QMenu* opcje) {
    settingsItem = opcje->addAction(QStringLiteral("&Ustawienia..."));
    settingsItem->setObjectName(QStringLiteral("Ustawienia2"));
    connect(settingsItem, &QAction::triggered, this, [this] { openSettings(); });
    testModeItem = opcje->addAction(QStringLiteral("&Tryb testowy"));
    testModeItem->setObjectName(QStringLiteral("trybtestowy"));
    traceModeItem = opcje->addAction(QStringLiteral("Tryb T&race"));
    traceModeItem->setObjectName(QStringLiteral("mnTraceMode"));
    // each ticks itself; the click is handled once the tick has flipped
    for (QAction* item : {testModeItem, traceModeItem}) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this] { core_.trading().sendTestFlags(testModeItem->isChecked(), traceModeItem->isChecked()); });
    }
    showLogItem = opcje->addAction(QStringLiteral("&Pokaż okienko logów"));
    showLogItem->setObjectName(QStringLiteral("mnPakazLogi"));
    showLogItem->setCheckable(true);
    connect(showLogItem, &QAction::triggered, this, [this] { toggleLogMemo(); });
    clearProtectionsItem = opcje->addAction(QStringLiteral("&Wyczyść zabezpieczenia..."));
    clearProtectionsItem->setObjectName(QStringLiteral("Wyczyzabezpieczenia1"));
    // modal: opened from the menu only, never while a command line is handled
    connect(clearProtectionsItem, &QAction::triggered, this, [this] {
        if (clearProtectionsDialog_) clearProtectionsDialog_->exec();
    });
}

void MainWindow::toggleLogMemo() {
    const bool on = showLogItem->isChecked();
    logMemo->setVisible(on);
    // Unlocks the width before the resize below; with the fixed width still set, that resize would
    // be clamped away.
    limitWidth();
    // The memo gets its 256 px beside the left panel and the window-manager frame. When the memo
    // is off, limitWidth alone shrinks the window, because a maximum below the current width
    // resizes it.
    if (on) resize(leftPanel->width() + frameWidth() + kMemoWidth, height());
}

void MainWindow::limitWidth() {
    if (showLogItem->isChecked()) {
        setMinimumWidth(0);
        // While the memo shows, the user may resize the window to any width.
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    // the window manager cannot widen it past its left panel either
    const int narrow = leftPanel->width() + kNarrowExtra;
    setMinimumWidth(narrow);
    setMaximumWidth(narrow);
}

// The width the window-manager frame adds around the client area; frameGeometry includes the frame
// and width() does not.
int MainWindow::frameWidth() const { return frameGeometry().width() - width(); }

void MainWindow::tradingModeSwitched(int tradingMode) {
    const ModeControls controls = modeControls(tradingMode);
    selectAllItem->setEnabled(controls.selectItems);
    unselectAllItem->setEnabled(controls.selectItems);
    // The test-mode item follows the same control state as the select items.
    testModeItem->setEnabled(controls.selectItems);
    instrumentList->setEnabled(controls.list);
    modeGroup->item(mode::all)->setEnabled(controls.chosenItems);
    modeGroup->item(mode::chosen)->setEnabled(controls.chosenItems);
    // rows the user may not change cannot be selected either
    instrumentList->setSelectionMode(core_.trading().userMayChangeRows() ? QAbstractItemView::SingleSelection
                                                                         : QAbstractItemView::NoSelection);
    // Repaints the rows at once for the new mode instead of waiting for the next change.
    instrumentList->viewport()->update();
    orderBox->setFocus();
}

void MainWindow::openSettings() {
    if (settingsDialog_) settingsDialog_->exec();
    // Runs whether the dialog was accepted or cancelled, and even when no dialog is set.
    core_.sendSettings();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show publishes the port and restores the position; later shows, such as after
    // a minimise, skip both.
    if (shown_) return;
    shown_ = true;
    core_.publishPort();
    // Comes after the base handling, so the stored position replaces the designed one at (0, 0).
    restorePosition();
}

void MainWindow::restorePosition() {
    if (!core_.settings().savePosition) return;
    const platform::IniFile settingsFile(kSettingsFile);
    // move() and the x()/y() written by storePosition both use the frame's top-left, so a stored
    // position comes back unchanged.
    move(settingsFile.readInt(kSettingsSection, "LEFT", 0), settingsFile.readInt(kSettingsSection, "TOP", 0));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();  // the window menu's close, Alt+F4 ...: the panel ends with the library
        return;
    }
    // Stored while the window still has its final position, before the close is accepted.
    storePosition();
    // Stopped so that showLinkState cannot tick again during teardown.
    blinkTimer->stop();
    event->accept();
    // main() connects this to the application's quit through a queued connection, so the program
    // ends after this handler returns.
    emit closed();
}

void MainWindow::storePosition() {
    if (!core_.settings().savePosition) return;
    platform::IniFile settingsFile(kSettingsFile);
    settingsFile.writeInt(kSettingsSection, "LEFT", x());
    settingsFile.writeInt(kSettingsSection, "TOP", y());
}

void MainWindow::showLinkState() {
    ++ticks_;
    // The previous display is passed back in, so linkDisplay can build on the state it produced
    // last tick.
    display_ = linkDisplay(core_.state().linkStatus, display_);
    setWindowTitle(QString::fromStdString(display_.caption));
    // The tick count lets the picture differ between ticks while the display stays the same.
    showLinkPicture(linkPictureOnTick(display_, ticks_));
    if (core_.libraryGone() && !closing_) {
        // Set before close(), because closeEvent accepts only while closing_ is true; it also
        // keeps later ticks from closing again.
        closing_ = true;
        close();
    }
}

void MainWindow::showLinkPicture(int picture) {
    // Skipped when nothing changed, so the icons are not reset every 300 ms.
    if (picture == pictureShown_) return;
    pictureShown_ = picture;
    const QIcon icon =
        picture == linkPicture::none ? programIcon_ : QIcon(linkIcons_.at(static_cast<std::size_t>(picture)));
    // the task bar shows the application's icon
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

void MainWindow::sendFailed() {
    // never modal: a send can run inside the handling of a connect or a command line
    boxes_.show({QString::fromUtf8(kSendFailedCaption), QString::fromUtf8(kSendFailedText), common::BoxIcon::Warning,
                 static_cast<unsigned>(common::BoxButton::Ok), false, this});
}

void MainWindow::warning(std::string_view caption, std::string_view text) {
    // never modal: this runs inside the handling of a line
    boxes_.show({QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), common::BoxIcon::Warning,
                 static_cast<unsigned>(common::BoxButton::Ok), false, this});
}

void MainWindow::orderBoxChanged(OrderBox::Change change, int item) {
    const std::vector<OrderBox::Item>& items = core_.state().orderBox.items();
    // Each item carries its order number as qulonglong user data beside its text.
    const auto data = [](const OrderBox::Item& i) { return QVariant::fromValue(static_cast<qulonglong>(i.order)); };
    switch (change) {
    case OrderBox::Change::Reset:
        // Rebuilt from scratch; clear, addItem and setCurrentIndex do not emit activated, so the
        // core hears of no pick.
        orderBox->clear();
        for (const OrderBox::Item& i : items) orderBox->addItem(QString::fromStdString(i.text), data(i));
        orderBox->setCurrentIndex(core_.state().orderBox.selected());
        break;
    case OrderBox::Change::InsertedAtTop:
        // The core has already put the new item at the front of its list, so items.front() is the
        // one to insert.
        orderBox->insertItem(0, QString::fromStdString(items.front().text), data(items.front()));
        // a box that was empty selects its first item by itself
        orderBox->setCurrentIndex(core_.state().orderBox.selected());
        break;
    case OrderBox::Change::TextChanged:
        // The index comes from the core and is not checked here; it must be within the core's
        // items.
        orderBox->setItemText(item, QString::fromStdString(items[static_cast<std::size_t>(item)].text));
        // the order behind the text may have changed its look only
        orderBox->update();
        break;
    case OrderBox::Change::Selected:
        // The core's choice is shown without reaching the core again, since activated does not
        // fire for it.
        orderBox->setCurrentIndex(item);
        break;
    }
}

void MainWindow::silenceChanged() { silenceItem->setEnabled(core_.state().sounds.silenceEnabled()); }

void MainWindow::orderMenusChanged() {
    cancelItem->setEnabled(core_.orderActions().cancelEnabled());
    cancelAllItem->setEnabled(core_.orderActions().cancelAllEnabled());
}

void MainWindow::logLineAdded(bool droppedOldest) {
    ++memoAdded_;
    if (droppedOldest) ++memoDropped_;
    // the widget catches up once the lines of this read are handled: laying the text out again
    // for every line of a burst would slow the handling of the lines themselves
    if (memoFlushPending_) return;
    memoFlushPending_ = true;
    // Zero delay: the flush runs once control returns to the event loop, after the current batch
    // of lines.
    QTimer::singleShot(0, this, [this] { flushMemo(); });
}

void MainWindow::flushMemo() {
    memoFlushPending_ = false;
    const std::deque<std::string>& lines = core_.memo().lines();
    // Capped by the held lines: e.g. with 3 held and 5 added meanwhile, only the 3 that still
    // exist are inserted.
    const std::size_t added = std::min(memoAdded_, lines.size());
    // Capped by what the widget shows: lines added and dropped within one batch were never shown,
    // so they need no removal.
    const std::size_t dropped = std::min(memoDropped_, memoLines_);
    memoAdded_ = 0;
    memoDropped_ = 0;
    QTextDocument* doc = logMemo->document();
    QTextCursor cursor(doc);
    if (dropped > 0) {
        if (dropped == memoLines_) {
            cursor.select(QTextCursor::Document);
        } else {
            // from the end of the last line kept to the end: the oldest lines and their breaks
            const QTextBlock firstDropped = doc->findBlockByNumber(static_cast<int>(memoLines_ - dropped));
            cursor.setPosition(firstDropped.position() - 1);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        memoLines_ -= dropped;
    }
    if (added == 0) return;
    QStringList fresh;
    fresh.reserve(static_cast<qsizetype>(added));
    for (std::size_t i = 0; i < added; ++i) fresh.append(QString::fromStdString(lines[i]));
    QString text = fresh.join(QLatin1Char('\n'));
    // A trailing break separates the new top lines from those already shown; an empty memo needs
    // none, so no blank line is left at the bottom.
    if (memoLines_ > 0) text += QLatin1Char('\n');
    cursor.movePosition(QTextCursor::Start);
    // Inserted at the start, lines[0] first: the memo shows the newest lines at the top and the
    // oldest at the bottom, where they are dropped.
    cursor.insertText(text);
    memoLines_ += added;
}

}  // namespace zelvo::panel
