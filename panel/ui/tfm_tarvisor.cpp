/*
 * Builds and drives the panel's main window. The constructor wires the core objects (log memo,
 * state, command table, link, trading logic and order actions) to the Qt widgets through
 * callbacks, then starts a local command server and throws if that server cannot listen. Model
 * listeners push changes into the order box, the menus, the mute item and the log memo, while user
 * input goes back to trading_, actions_ and menuActions_. A 300 ms timer refreshes the caption and
 * link icon and closes the window when the link forces it; only that path sets closing_, which
 * lets a close proceed. The window is pinned narrow while the log is hidden and resizable while it
 * shows.
 */
#include "panel/ui/tfm_tarvisor.h"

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
#include <cstdio>
#include <set>
#include <stdexcept>

#include "common/radio_group.h"
#include "panel/core/port_publisher.h"
#include "panel/core/weekly_log_move.h"
#include "panel/ui/instrument_list_model.h"
#include "panel/ui/link_icons.h"
#include "panel/ui/order_combo.h"
#include "panel/ui/text_fit.h"
#include "panel/ui/tfm_setup.h"
#include "platform/registry.h"
#include "protocol/panel_message.h"

namespace zelvo::panel {

namespace {
// Timer1's period: each tick advances tickCount, which linkPictureOnTick uses together with the
// display.
constexpr int kTimerMs = 300;
constexpr int kPanel2Width = 235;  // the least: wider where the font needs it for the instrument list
constexpr int kInstrumentColumns[] = {108, 120};
// the memo's share when it is switched on; with it off the window is its left panel and 1 px
constexpr int kMemoWidth = 256;
// Added to Panel2's width in FormCanResize, so with a 235 px panel the window is fixed at 236 px
// while the log is hidden.
constexpr int kNarrowExtra = 1;
}  // namespace

// The write lambda handed to link_ calls tcp_, which exists only once the body creates the server,
// so link_ must not write before that point.
TfmTarvisor::TfmTarvisor(Modules modules, QWidget* parent)
    : QMainWindow(parent),
      modules_(modules),
      memo_(modules.settings),
      state_(modules.clock, modules.sounds),
      commands_(memo_, modules.settings, state_),
      link_(
          memo_, modules.settings, state_.sounds,
          [this](std::string_view bytes) { return tcp_->writeToKlient(bytes); },
          [this] { showSendFailure(); }),
      trading_(state_.lvAktywne, state_.fmOrder, [this](std::string_view text) { send(text); }),
      actions_(
          state_, [this](std::string_view message) { send(message); },
          [this](std::chrono::milliseconds delay, std::function<void()> work) {
              // With this window as context, the delayed work runs on its event loop and is
              // dropped if the window is destroyed first.
              QTimer::singleShot(delay, this, std::move(work));
          }),
      menuActions_(state_),
      ilKIV(makeLinkIcons()),
      programIcon_(makeProgramIcon()) {
    // The widgets are built before the hooks and the server, so they exist when the first
    // connection event or command line arrives.
    buildForm();
    commands_.hooks().warn = [this](std::string_view caption, std::string_view text) { showWarning(caption, text); };
    commands_.hooks().cmbOrderSelect = [this] { actions_.cmbOrderSelect(); };
    CommandServer::Events events;
    events.connected = [this] { link_.tcpConnect(); };
    events.disconnected = [this](bool wasKlient) { link_.tcpDisconnect(wasKlient); };
    events.note = [this](const std::string& line) { addLog(line); };
    // Created after the command hooks are set, so handlers can warn and select orders from the
    // first command line on.
    tcp_ = std::make_unique<CommandServer>(commands_.table(), std::move(events));
    // A failed listen aborts construction, and the window is never shown.
    if (!tcp_->listen()) throw std::runtime_error("Nie można uruchomić serwera komend na 127.0.0.1");
    // Runs after buildForm has set the order box's listener, so orders loaded here reach cmbOrder
    // through it.
    FormCreate();
}

TfmTarvisor::~TfmTarvisor() {
    // the server's connections report nothing to a window that is going
    tcp_.reset();
    // the views go while the state they show and the handlers they call are whole
    delete takeCentralWidget();
}

void TfmTarvisor::buildForm() {
    setObjectName(QStringLiteral("fmTarvisor"));
    setWindowTitle(QString::fromUtf8(kMainCaptionAtStart));
    setWindowIcon(programIcon_);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // on top of other windows; no close button where the window manager honours the hints
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

    buildMainMenu();

    auto* client = new QWidget(this);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // left: the mode group, the order box and the instrument list
    Panel2 = new QWidget(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* left = new QVBoxLayout(Panel2);
    left->setContentsMargins(0, 0, 0, 0);
    rgAuto = new common::RadioGroup(QStringLiteral("Autotrading"), Panel2);
    rgAuto->setObjectName(QStringLiteral("rgAuto"));
    rgAuto->addItems({QStringLiteral("Wyłączony"), QStringLiteral("Włączony dla wszystkich walorów"),
                      QStringLiteral("Włączony dla wybranych walorów"), QStringLiteral("Kontrolowany poprzez AFL")});
    rgAuto->setItemIndex(mode::off);
    // the handler runs when the index changed, not for a click on the item already chosen
    connect(rgAuto, &common::RadioGroup::itemClicked, this, [this](int index) {
        if (index != trading_.tradingMode()) trading_.rgAutoClick(index);
    });
    // trading_ calls this with the new mode; showModeControls then enables or disables the
    // controls that depend on it.
    trading_.setControlsHook([this](int tradingMode) { showModeControls(tradingMode); });
    const QFont labelFont(QStringLiteral("Arial"), 8);
    auto* ordersLabel = new QLabel(QStringLiteral("Bieżące zlecenia:"), Panel2);
    ordersLabel->setFont(labelFont);
    buildOrderBox(*Panel2);
    ordersLabel->setBuddy(cmbOrder);
    auto* tickersLabel = new QLabel(QStringLiteral("Walory objęte autotradingiem:"), Panel2);
    tickersLabel->setFont(labelFont);
    left->addWidget(rgAuto);
    left->addWidget(ordersLabel);
    left->addWidget(cmbOrder);
    left->addWidget(tickersLabel);
    left->addWidget(buildInstrumentList(Panel2), 1);
    tickersLabel->setBuddy(lvAktywne);
    // the designed width, or wider where the font needs it to show the instrument list's columns
    const int listWidth = listWidthFor(*lvAktywne, fitColumnsToHeaders(*lvAktywne, kInstrumentColumns));
    // For example, columns that need 250 px give a 250 px panel; anything narrower keeps 235.
    Panel2->setFixedWidth(std::max(kPanel2Width, listWidth));
    // right: the log memo, hidden until its menu item is ticked
    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // the panel's own edits of a read-only memo need no undo: kept, they would grow all day
    Memo1->setUndoRedoEnabled(false);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->hide();
    layout->addWidget(Panel2);
    layout->addWidget(Memo1, 1);
    setCentralWidget(client);
    resize(463, 429);
    // The log starts hidden, so this pins the width to Panel2 plus kNarrowExtra and overrides the
    // 463 px set just above.
    FormCanResize();
    move(0, 0);  // the designed position

    // The listener only counts lines and schedules a flush; flushMemo reads the text itself later
    // from memo_.lines().
    memo_.setListener([this](bool dropped, const std::string&) { showLogLine(dropped); });
    state_.cmbOrder.setListener([this](OrderBox::Change change, int item) { showOrderBoxChange(change, item); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Started at once, so the caption and icon follow the link from the first tick.
    Timer1->start();
}

void TfmTarvisor::buildMainMenu() {
    QMenu* zlecenia = menuBar()->addMenu(QStringLiteral("&Zlecenia"));
    zlecenia->setObjectName(QStringLiteral("Zlecenia1"));
    Nowe1 = zlecenia->addAction(QStringLiteral("&Nowe"));
    Nowe1->setObjectName(QStringLiteral("Nowe1"));
    connect(Nowe1, &QAction::triggered, this, [this] { actions_.Zlecenie1Click(); });
    Anulujwszystkie1 = zlecenia->addAction(QStringLiteral("&Anuluj wszystkie"));
    Anulujwszystkie1->setObjectName(QStringLiteral("Anulujwszystkie1"));
    connect(Anulujwszystkie1, &QAction::triggered, this, [this] { actions_.Anulujwszystkie1Click(); });

    buildInformationMenu();

    QMenu* opcje = menuBar()->addMenu(QStringLiteral("&Opcje"));
    opcje->setObjectName(QStringLiteral("Opcje1"));
    mnLinkKIV = opcje->addAction(QStringLiteral("Połącz ponownie z KIV"));
    mnLinkKIV->setObjectName(QStringLiteral("mnLinkKIV"));
    connect(mnLinkKIV, &QAction::triggered, this, [this] { LinkKIV(); });
    opcje->addSeparator();
    buildOptionsMenu(opcje);

    // an item of the bar itself, enabled whenever an alert starts a sound
    Wycisz1 = menuBar()->addAction(QStringLiteral("&Wycisz"));
    Wycisz1->setObjectName(QStringLiteral("Wycisz1"));
    connect(Wycisz1, &QAction::triggered, this, [this] { menuActions_.Wycisz1Click(); });
    SoundAlerts& sounds = state_.sounds;
    // The listener reads the enabled state afresh on each change; the next line sets it once for
    // the state at start.
    sounds.setListener([this] { Wycisz1->setEnabled(state_.sounds.Wycisz1Enabled()); });
    Wycisz1->setEnabled(sounds.Wycisz1Enabled());
}

void TfmTarvisor::buildInformationMenu() {
    QMenu* informacje = menuBar()->addMenu(QStringLiteral("&Informacje"));
    informacje->setObjectName(QStringLiteral("Informacje1"));
    Ozleceniach1 = informacje->addAction(QStringLiteral("O &zleceniach.."));
    Ozleceniach1->setObjectName(QStringLiteral("Ozleceniach1"));
    connect(Ozleceniach1, &QAction::triggered, this, [this] { actions_.Informacje1Click(); });
    Okontach1 = informacje->addAction(QStringLiteral("O &kontach.."));
    Okontach1->setObjectName(QStringLiteral("Okontach1"));
    connect(Okontach1, &QAction::triggered, this, [this] { menuActions_.Rachunki1Click(); });
    Olimitach1 = informacje->addAction(QStringLiteral("O &limitach.."));
    Olimitach1->setObjectName(QStringLiteral("Olimitach1"));
    connect(Olimitach1, &QAction::triggered, this, [this] { menuActions_.Olimitach1Click(); });
    informacje->addSeparator()->setObjectName(QStringLiteral("N1"));
    Oprogramie1 = informacje->addAction(QStringLiteral("O programie.."));
    Oprogramie1->setObjectName(QStringLiteral("Oprogramie1"));
    connect(Oprogramie1, &QAction::triggered, this, [this] {
        // While fmProgram_ is null the item does nothing.
        if (fmProgram_) fmProgram_->showAbout();
    });
}

void TfmTarvisor::buildOrderBox(QWidget& parent) {
    cmbOrder = new OrderCombo(state_.Orders, &parent);
    cmbOrder->setObjectName(QStringLiteral("cmbOrder"));
    cmbOrder->setFont(QFont(QStringLiteral("Tahoma"), 8));

    // the user's pick
    connect(cmbOrder, &QComboBox::activated, this, [this](int item) { actions_.cmbOrderPick(item); });

    // its pop-up acts on the order it opened over
    popOrder = new QMenu(cmbOrder);
    popOrder->setObjectName(QStringLiteral("popOrder"));
    Informacje2 = popOrder->addAction(QStringLiteral("Informacje"));
    Informacje2->setObjectName(QStringLiteral("Informacje2"));
    Odwie1 = popOrder->addAction(QStringLiteral("Odśwież"));
    Odwie1->setObjectName(QStringLiteral("Odwie1"));
    Anuluj1 = popOrder->addAction(QStringLiteral("Anuluj"));
    Anuluj1->setObjectName(QStringLiteral("Anuluj1"));
    connect(Informacje2, &QAction::triggered, this, [this] { actions_.Informacje2Click(); });
    connect(Odwie1, &QAction::triggered, this, [this] { actions_.Odwie1Click(); });
    connect(Anuluj1, &QAction::triggered, this, [this] { actions_.Anuluj1Click(); });
    cmbOrder->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cmbOrder, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // actions_ is told before the menu appears; popOrderClosed below pairs with it when the
        // menu hides, whichever item is chosen.
        actions_.popOrderPopup();
        popOrder->popup(cmbOrder->mapToGlobal(at));
    });
    connect(popOrder, &QMenu::aboutToHide, this, [this] { actions_.popOrderClosed(); });
    actions_.setListener([this] { showOrderMenus(); });
    // Sets the enabled states once at start; the listener just set keeps them current afterwards.
    showOrderMenus();
}

QWidget* TfmTarvisor::buildInstrumentList(QWidget* parent) {
    lvAktywne = new QTableView(parent);
    lvAktywne->setObjectName(QStringLiteral("lvAktywne"));
    lvAktywneModel_ = new InstrumentListModel(state_.lvAktywne, trading_, lvAktywne);
    lvAktywne->setModel(lvAktywneModel_);
    lvAktywne->setItemDelegate(new InstrumentRowDelegate(lvAktywne));
    lvAktywne->setShowGrid(true);
    lvAktywne->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAktywne->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAktywne->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAktywne->verticalHeader()->hide();
    lvAktywne->horizontalHeader()->setSectionsClickable(false);
    lvAktywne->setToolTip(QString::fromUtf8(kInstrumentListHint));
    // a change of the selection is a change of each row it touches
    connect(lvAktywne->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // A set, because indexes() yields one index per cell: with whole-row selection
                // over two columns each row appears twice, and a row that is both deselected and
                // selected is reported only once.
                std::set<int> rows;
                for (const QModelIndex& index : selected.indexes()) rows.insert(index.row());
                for (const QModelIndex& index : deselected.indexes()) rows.insert(index.row());
                for (int row : rows) trading_.lvAktywneChange(static_cast<std::size_t>(row), InstrumentRows::RowChange::State);
            });

    popTickers = new QMenu(lvAktywne);
    popTickers->setObjectName(QStringLiteral("popTickers"));
    Zaznacz = popTickers->addAction(QStringLiteral("Zaznacz wszystkie"));
    Zaznacz->setObjectName(QStringLiteral("Zaznacz"));
    connect(Zaznacz, &QAction::triggered, this, [this] { trading_.Zaznaczwszystkie1Click(); });
    Odznacz = popTickers->addAction(QStringLiteral("Odznacz wszystkie"));
    Odznacz->setObjectName(QStringLiteral("Odznacz"));
    connect(Odznacz, &QAction::triggered, this, [this] { trading_.Odznaczwszystkie1Click(); });
    lvAktywne->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvAktywne, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popTickers->popup(lvAktywne->viewport()->mapToGlobal(at)); });
    return lvAktywne;
}

void TfmTarvisor::buildOptionsMenu(QMenu* opcje) {
    Ustawienia2 = opcje->addAction(QStringLiteral("&Ustawienia..."));
    Ustawienia2->setObjectName(QStringLiteral("Ustawienia2"));
    // Passing the action as the sender opens the setup dialog; Ustawienia1Click with a null sender
    // skips the dialog and only resends the settings.
    connect(Ustawienia2, &QAction::triggered, this, [this] { Ustawienia1Click(Ustawienia2); });
    trybtestowy = opcje->addAction(QStringLiteral("&Tryb testowy"));
    trybtestowy->setObjectName(QStringLiteral("trybtestowy"));
    mnTraceMode = opcje->addAction(QStringLiteral("Tryb T&race"));
    mnTraceMode->setObjectName(QStringLiteral("mnTraceMode"));
    // each ticks itself; the click is handled once the tick has flipped
    for (QAction* item : {trybtestowy, mnTraceMode}) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this] { trading_.trybtestowyClick(trybtestowy->isChecked(), mnTraceMode->isChecked()); });
    }
    mnPakazLogi = opcje->addAction(QStringLiteral("&Pokaż okienko logów"));
    mnPakazLogi->setObjectName(QStringLiteral("mnPakazLogi"));
    mnPakazLogi->setCheckable(true);
    connect(mnPakazLogi, &QAction::triggered, this, [this] { mnPakazLogiClick(); });
    Wyczyzabezpieczenia1 = opcje->addAction(QStringLiteral("&Wyczyść zabezpieczenia..."));
    Wyczyzabezpieczenia1->setObjectName(QStringLiteral("Wyczyzabezpieczenia1"));
    // modal: opened from the menu only, never while a command line is handled
    connect(Wyczyzabezpieczenia1, &QAction::triggered, this, [this] {
        // exec blocks in a local event loop until the dialog closes; while fmSecurity_ is null the
        // item does nothing.
        if (fmSecurity_) fmSecurity_->exec();
    });
}

void TfmTarvisor::mnPakazLogiClick() {
    const bool on = mnPakazLogi->isChecked();
    Memo1->setVisible(on);
    // The limits come first: while the log was hidden the minimum and maximum width were pinned,
    // so the resize below would otherwise be clamped.
    FormCanResize();
    // For example, a 235 px panel with an 8 px frame gives 235 + 8 + 256 = 499 px; turning the log
    // off instead lets FormCanResize shrink the window back to the narrow width.
    if (on) resize(Panel2->width() + frameWidth() + kMemoWidth, height());
}

void TfmTarvisor::FormCanResize() {
    if (mnPakazLogi->isChecked()) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    // the window manager cannot widen it past its left panel either
    const int narrow = Panel2->width() + kNarrowExtra;
    setMinimumWidth(narrow);
    setMaximumWidth(narrow);
}

// Both side borders together: for example, a 243 px frame around a 235 px client area gives 8.
int TfmTarvisor::frameWidth() const { return frameGeometry().width() - width(); }

void TfmTarvisor::showModeControls(int tradingMode) {
    const ModeControls controls = modeControls(tradingMode);
    Zaznacz->setEnabled(controls.selectItems);
    Odznacz->setEnabled(controls.selectItems);
    trybtestowy->setEnabled(controls.selectItems);
    lvAktywne->setEnabled(controls.list);
    rgAuto->item(mode::all)->setEnabled(controls.chosenItems);
    rgAuto->item(mode::chosen)->setEnabled(controls.chosenItems);
    // rows the user may not change cannot be selected either
    lvAktywne->setSelectionMode(trading_.lvAktywneChanging() ? QAbstractItemView::SingleSelection
                                                            : QAbstractItemView::NoSelection);
    lvAktywne->viewport()->update();
    // Focus moves to the order box, so it does not stay on a list that may just have been
    // disabled.
    cmbOrder->setFocus();
}

void TfmTarvisor::Ustawienia1Click(QObject* sender) {
    // With a null sender, or while fmSetup_ is null, no dialog opens, but the settings are still
    // sent.
    if (sender != nullptr && fmSetup_) fmSetup_->exec();
    link_.sendSettings();
}

void TfmTarvisor::FormCreate() {
    common::ControlStateStore& controlStates = modules_.controlStates;
    // Set before file() is called, so the file opened next and in FormShow and FormClose is
    // kSettingsFile.
    controlStates.iniFile = kSettingsFile;
    platform::IniFile settingsFile = controlStates.file();
    moveLogWeekly(settingsFile, controlStates.currentSection, modules_.clock, {});
    state_.info.clear();
    // the box shows the list last-first; the texts come with the orders' ORDER lines
    state_.loadOrders();
}

void TfmTarvisor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // shown_ makes FormShow run on the first show only, so a later restore neither republishes the
    // port nor moves the window.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfmTarvisor::FormShow() {
    platform::Registry registry;
    // A failed publish is only written to stderr; the panel keeps running.
    if (const platform::Outcome published = setPortS(tcp_->port(), registry); !published)
        std::fprintf(stderr, "kivTarvisor64: the port cannot be published: %s\n", published.error.c_str());
    if (modules_.settings.SavePos) {
        const platform::IniFile settingsFile = modules_.controlStates.file();
        const std::string& section = modules_.controlStates.currentSection;
        // Missing keys read as 0, 0, which is the designed position set in buildForm; FormClose
        // writes the same keys in the same section.
        move(settingsFile.readInt(section, "LEFT", 0), settingsFile.readInt(section, "TOP", 0));
    }
}

void TfmTarvisor::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();  // the window menu's close, Alt+F4 ...: the panel ends with the library
        return;
    }
    FormClose();
    // Stopped once the window has closed, so no later tick runs the close path again.
    Timer1->stop();
    event->accept();
    // Emitted only for the accepted close, after the position has been saved.
    emit closed();
}

void TfmTarvisor::FormClose() {
    if (!modules_.settings.SavePos) return;
    platform::IniFile settingsFile = modules_.controlStates.file();
    const std::string& section = modules_.controlStates.currentSection;
    settingsFile.writeInt(section, "LEFT", x());
    settingsFile.writeInt(section, "TOP", y());
}

void TfmTarvisor::Timer1Timer() {
    ++tickCount;
    // The new display is derived from the link status and the previous display.
    display_ = linkDisplay(state_.statusKIV, display_);
    setWindowTitle(QString::fromStdString(display_.caption));
    showLinkPicture(linkPictureOnTick(display_, tickCount));
    // closing_ is set before close() so that closeEvent accepts; checking it first keeps a later
    // tick from starting a second close.
    if (link_.forceClose() && !closing_) {
        closing_ = true;
        close();
    }
}

void TfmTarvisor::showLinkPicture(int picture) {
    // Icons are set only when the picture changes, not on every 300 ms tick.
    if (picture == pictureShown_) return;
    pictureShown_ = picture;
    // linkPicture::none shows the program icon; any other value indexes ilKIV, and at() throws on
    // an index past its end.
    const QIcon icon = picture == linkPicture::none ? programIcon_ : QIcon(ilKIV.at(static_cast<std::size_t>(picture)));
    // the task bar shows the application's icon
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

void TfmTarvisor::send(std::string_view messageText) { link_.send(messageText); }

void TfmTarvisor::addLog(std::string_view text) { memo_.addLog(text); }

void TfmTarvisor::LinkKIV() { send(protocol::msg::kiv()); }

void TfmTarvisor::showSendFailure() {
    // never modal: a send can run inside the handling of a connect or a command line
    modules_.boxes.show({QString::fromUtf8(kSendFailedCaption), QString::fromUtf8(kSendFailedText),
                         common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok),
                         false, this});
}

void TfmTarvisor::showWarning(std::string_view caption, std::string_view text) {
    // Built from data and size because a string_view need not end in a NUL.
    modules_.boxes.show({QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                         common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok), false, this});
}

void TfmTarvisor::showOrderBoxChange(OrderBox::Change change, int item) {
    const std::vector<OrderBox::Item>& items = state_.cmbOrder.items();
    // Each box item carries its order as item data, widened to qulonglong.
    const auto data = [](const OrderBox::Item& i) { return QVariant::fromValue(static_cast<qulonglong>(i.order)); };
    switch (change) {
    case OrderBox::Change::Reset:
        // Reset rebuilds the whole box from the model's items and then reselects the model's
        // choice.
        cmbOrder->clear();
        for (const OrderBox::Item& i : items) cmbOrder->addItem(QString::fromStdString(i.text), data(i));
        cmbOrder->setCurrentIndex(state_.cmbOrder.selected());
        break;
    case OrderBox::Change::InsertedAtTop:
        // The newest order is items.front(), which matches the box's last-first order.
        cmbOrder->insertItem(0, QString::fromStdString(items.front().text), data(items.front()));
        // a box that was empty selects its first item by itself
        cmbOrder->setCurrentIndex(state_.cmbOrder.selected());
        break;
    case OrderBox::Change::TextChanged:
        // item indexes the same position in items and in the box; the other cases keep the two in
        // step.
        cmbOrder->setItemText(item, QString::fromStdString(items[static_cast<std::size_t>(item)].text));
        // the order behind the text may have changed its look only
        cmbOrder->update();
        break;
    case OrderBox::Change::Selected:
        cmbOrder->setCurrentIndex(item);
        break;
    }
}

void TfmTarvisor::showOrderMenus() {
    Anuluj1->setEnabled(actions_.Anuluj1Enabled());
    Anulujwszystkie1->setEnabled(actions_.Anulujwszystkie1Enabled());
}

void TfmTarvisor::showLogLine(bool droppedOldest) {
    // The counts add up over every line logged before the pending flush runs.
    ++memoAdded_;
    if (droppedOldest) ++memoDropped_;
    // the widget catches up once the lines of this read are handled: laying the text out again
    // for every line of a burst would slow the handling of the lines themselves
    if (memoFlushPending_) return;
    memoFlushPending_ = true;
    // A zero-delay single shot runs once control is back in the event loop, after the current
    // burst has been handled.
    QTimer::singleShot(0, this, [this] { flushMemo(); });
}

// Brings the widget in line with memo_ in one pass: it first removes from the bottom the lines
// memo_ has dropped, then inserts the newest lines at the top.
void TfmTarvisor::flushMemo() {
    memoFlushPending_ = false;
    const std::deque<std::string>& lines = memo_.lines();
    // Clamped to what memo_ still holds: if 300 lines were added while it keeps 200, only those
    // 200 are inserted.
    const std::size_t added = std::min(memoAdded_, lines.size());
    const std::size_t dropped = std::min(memoDropped_, memoLines_);
    memoAdded_ = 0;
    memoDropped_ = 0;
    QTextDocument* doc = Memo1->document();
    QTextCursor cursor(doc);
    if (dropped > 0) {
        // Every line shown goes, so the whole document is selected, with no leading break to keep.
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
    // lines[0] to lines[added - 1] are the newest lines, already in the top-down order of the
    // display.
    for (std::size_t i = 0; i < added; ++i) fresh.append(QString::fromStdString(lines[i]));
    QString text = fresh.join(QLatin1Char('\n'));
    // The trailing break separates the new text from the line that was at the top before.
    if (memoLines_ > 0) text += QLatin1Char('\n');
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(text);
    // memoLines_ counts the widget's lines, which flushMemo uses on its next run to locate the
    // blocks to drop.
    memoLines_ += added;
}

}  // namespace zelvo::panel
