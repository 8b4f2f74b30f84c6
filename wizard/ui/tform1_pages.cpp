// The six pages' controls, each a direct child of its page's content panel in the order the
// project file keeps them, and the handlers they run.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "common/labeled_edit.h"
#include "common/radio_group.h"
#include "wizard/core/afl_settings.h"
#include "wizard/ui/colours.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/page_control.h"
#include "wizard/ui/placement.h"
#include "wizard/ui/tform1.h"

namespace zelvo::wizard::ui {

namespace {

// Items are added in the order given, and the handlers' item indexes follow that order.
common::RadioGroup* radioGroup(QWidget* panel, const char* name, const QString& caption, const QStringList& items,
                               const QRect& geometry) {
    auto* group = placed(new common::RadioGroup(caption, panel), name, geometry);
    group->addItems(items);
    return group;
}

QLineEdit* edit(QWidget* panel, const char* name, const QRect& geometry) {
    return placed(new QLineEdit(panel), name, geometry);
}

QCheckBox* checkBox(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
    return placed(new QCheckBox(caption, panel), name, geometry);
}

// The range is set before the value, so a start value above QSpinBox's default maximum of 99, such
// as 300, is not clamped.
QSpinBox* spinEdit(QWidget* panel, const char* name, int minimum, int maximum, int value, const QRect& geometry) {
    auto* spin = placed(new QSpinBox(panel), name, geometry);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

QPushButton* button(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
    return placed(new QPushButton(caption, panel), name, geometry);
}

// The tooltip shared by rgTicker and rgAccount.
const QString kTickerAccountHint = QStringLiteral(
    "Zaznacz w jaki sposób wybrany jest walor do tradingu.\n"
    "Jeśli wybierzesz opcję \"Pobierz...\", to skrypt będzie pracował dla każdego waloru.");

}  // namespace

// Button7 starts disabled; leAFL's label sits just above its edit, and cbComments starts checked.
void TForm1::buildStartPage() {
    QWidget* panel = pages_[0];
    Button7 = button(panel, "Button7", QStringLiteral("Wczytaj"), {424, 112, 100, 25});
    Button7->setEnabled(false);
    leAFL = placed(new common::LabeledEdit(QStringLiteral("Wczytaj kod AFL:"), panel), "leAFL", {16, 82, 400, 22});
    leAFL->label()->setGeometry(16, 62, 400, 18);
    Button11 = button(panel, "Button11", QStringLiteral("&Wybierz..."), {424, 80, 100, 25});
    cbComments = checkBox(panel, "cbComments", QStringLiteral("Generuj komentarze do kodu wynikowego"), {16, 160, 400, 20});
    setChecked(*cbComments, true);
}

// Only rgTicker starts enabled; the other answers are unlocked one by one by the page 1 handlers.
// Creation order is kept as it stands and is not the layout order: rgAccount (y 84) is created
// after rgSignals (y 164) and cbShow.
void TForm1::buildGeneralPage() {
    QWidget* panel = pages_[1];
    rgTicker = radioGroup(panel, "rgTicker", QStringLiteral("Walory"),
                          {QStringLiteral("Pobierz z wykresu w Amibrokerze"), QStringLiteral("Zdefiniuj:")},
                          {8, 4, 360, 76});
    rgTicker->setToolTip(kTickerAccountHint);
    edName = edit(panel, "edName", {110, 50, 170, 22});
    edName->setEnabled(false);
    rgSignals = radioGroup(panel, "rgSignals", QStringLiteral("Sygnały BUY/SELL"),
                           {QStringLiteral("sygnał pada w bieżącej świeczce"),
                            QStringLiteral("sygnał pada w poprzedniej świeczce")},
                           {8, 164, 360, 76});
    rgSignals->setEnabled(false);
    cbShow = checkBox(panel, "cbShow", QStringLiteral("Wyświetl sygnały kupna/sprzedaży"), {16, 250, 350, 20});
    // Grayed stands for unanswered: validateGeneral treats the page as incomplete until the box is
    // clicked.
    setGrayed(*cbShow);
    cbShow->setEnabled(false);
    rgAccount = radioGroup(panel, "rgAccount", QStringLiteral("Numer rachunku"),
                           {QStringLiteral("Określony automatycznie na podstawie nazwy waloru"),
                            QStringLiteral("Zdefiniuj:")},
                           {8, 84, 360, 76});
    rgAccount->setToolTip(kTickerAccountHint);
    edAccount = edit(panel, "edAccount", {110, 130, 170, 22});
    edAccount->setEnabled(false);
    cbRefresh = checkBox(panel, "cbRefresh", QStringLiteral("Automatycznie odświeżaj wykres co [sek]:"),
                         {16, 276, 260, 20});
    setGrayed(*cbRefresh);
    cbRefresh->setEnabled(false);
    // The refresh period in seconds, 1 to 3600.
    csRefresh = spinEdit(panel, "csRefresh", 1, 3600, 1, {280, 275, 80, 22});
    csRefresh->setEnabled(false);
}

// Only cbReverse starts enabled; cbOneSignal and then rgInterval are unlocked by their
// predecessors' handlers.
void TForm1::buildSecurityPage() {
    QWidget* panel = pages_[2];
    rgInterval = radioGroup(panel, "rgInterval", QStringLiteral("Interwał"),
                            {QStringLiteral("Pobierz z wykresu w Amibrokerze (brak zabezpieczenia)"),
                             QStringLiteral("Standardowy:"), QStringLiteral("Dowolny w sekundach:"),
                             QStringLiteral("Dowolny w tickach:")},
                            {8, 8, 420, 136});
    rgInterval->setEnabled(false);
    cbIntSecs = placed(new QComboBox(panel), "cbIntSecs", {200, 60, 130, 22});
    // The length is passed explicitly, so the interval text needs no terminating zero.
    for (const StandardInterval& interval : kStandardIntervals)
        cbIntSecs->addItem(QString::fromUtf8(interval.text.data(), static_cast<qsizetype>(interval.text.size())));
    // Preselects the fourth standard interval; kStandardIntervals must hold at least four entries.
    cbIntSecs->setCurrentIndex(3);
    cbIntSecs->setEnabled(false);
    csIntSecs = spinEdit(panel, "csIntSecs", 0, 100000000, 300, {200, 85, 130, 22});
    csIntSecs->setEnabled(false);
    csIntTicks = spinEdit(panel, "csIntTicks", 1, 100000000, 100, {200, 110, 130, 22});
    csIntTicks->setEnabled(false);
    // a frame drawn around the two boxes below, not their parent
    GroupBox1 = placed(new QGroupBox(QStringLiteral("Zlecenia-transakcje"), panel), "GroupBox1", {8, 156, 420, 76});
    cbReverse = checkBox(panel, "cbReverse", QStringLiteral("Następna transakcja odwrotna do poprzedniej"),
                         {20, 178, 400, 20});
    setGrayed(*cbReverse);
    cbOneSignal = checkBox(panel, "cbOneSignal", QStringLiteral("Tylko jedno zlecenie w świeczce"), {20, 202, 400, 20});
    setGrayed(*cbOneSignal);
    cbOneSignal->setEnabled(false);
}

// rgHowPosition starts enabled and no box is grayed, so page 3 needs no more than the two radio
// choices.
void TForm1::buildPositionsPage() {
    QWidget* panel = pages_[3];
    rgHowPosition = radioGroup(panel, "rgHowPosition", QStringLiteral("Operowanie pozycjami"),
                               {QStringLiteral("Dokup aby osiągnąć docelową ilość (wartość)/Sprzedaj wszystko"),
                                QStringLiteral("Wielkość (wartość) pozycji określona przez system")},
                               {8, 8, 520, 84});
    rgPositions = radioGroup(panel, "rgPositions", QStringLiteral("Pozycje"),
                             {QStringLiteral("Wielkość pozycji (szt.)"), QStringLiteral("Wartość pozycji  (zł)")},
                             {8, 104, 260, 84});
    rgPositions->setEnabled(false);
    csCount = spinEdit(panel, "csCount", 1, 1000000000, 1, {280, 130, 130, 22});
    csCount->setEnabled(false);
    csValue = spinEdit(panel, "csValue", 1, 1000000000, 1, {280, 155, 130, 22});
    csValue->setEnabled(false);
}

// Only rgOrders and cbPEG start enabled. cbLimAkt also starts grayed, which validateOrders counts
// as unanswered unless PEG is checked. edValDev and edCentDev sit at y 60 and 86, the rows
// cbPEGClick swaps between.
void TForm1::buildOrdersPage() {
    QWidget* panel = pages_[4];
    rgOrders = radioGroup(panel, "rgOrders", QStringLiteral("Wyślij zlecenie"),
                          {QStringLiteral("PKC"), QStringLiteral("Z limitem (zł/pkt.)"),
                           QStringLiteral("Z limitem (% odchylenia)")},
                          {8, 6, 250, 110});
    rgDeviation = radioGroup(panel, "rgDeviation", QStringLiteral("Odchylenie lub/i limit aktywacji względem"),
                             {QStringLiteral("Kursu odniesienia (zamknięcie poprzedniego dnia)"),
                              QStringLiteral("Kursu ostatniej transakcji"), QStringLiteral("Innego kursu:")},
                             {8, 124, 420, 104});
    rgDeviation->setEnabled(false);
    edOtherPrice = edit(panel, "edOtherPrice", {130, 196, 100, 22});
    edValDev = edit(panel, "edValDev", {170, 60, 80, 22});
    edCentDev = edit(panel, "edCentDev", {170, 86, 80, 22});
    edLimAkt = edit(panel, "edLimAkt", {180, 246, 80, 22});
    cbLimAkt = checkBox(panel, "cbLimAkt", QStringLiteral("Dodaj limit aktywacji:"), {16, 247, 160, 20});
    setGrayed(*cbLimAkt);
    rgCentPkt = radioGroup(panel, "rgCentPkt", QString(), {QStringLiteral("%"), QStringLiteral("zł/pkt.")},
                           {270, 234, 170, 46});
    // Two columns put "%" and "zł/pkt." side by side beside edLimAkt.
    rgCentPkt->setColumns(2);
    cbPEG = checkBox(panel, "cbPEG", QStringLiteral("Zlecenie PEG"), {290, 14, 150, 20});
    for (QWidget* w : std::initializer_list<QWidget*>{edOtherPrice, edValDev, edCentDev, edLimAkt, cbLimAkt, rgCentPkt})
        w->setEnabled(false);
}

// The three buttons start disabled; the summary tree is read-only, shows no expand decorations and
// indents each level by 50 pixels.
void TForm1::buildEndPage() {
    QWidget* panel = pages_[5];
    btGeneruj = button(panel, "btGeneruj", QStringLiteral("Wygeneruj  AFL"), {8, 8, 180, 28});
    btZapisz = button(panel, "btZapisz", QStringLiteral("Zapisz AFL"), {8, 44, 180, 28});
    btExport = button(panel, "btExport", QStringLiteral("Eksportuj AFL do Amibrokera"), {8, 80, 180, 28});
    for (QPushButton* b : {btGeneruj, btZapisz, btExport}) b->setEnabled(false);
    tvSummary = placed(new QTreeWidget(panel), "tvSummary", {196, 4, 338, 356});
    tvSummary->setHeaderHidden(true);
    tvSummary->setIndentation(50);
    tvSummary->setRootIsDecorated(false);
    tvSummary->setItemsExpandable(false);
    // long values scroll rather than being cut
    tvSummary->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvSummary->header()->setStretchLastSection(false);
    tvSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The palette is copied, only its Base colour (the item area's background) changed, and set
    // back.
    QPalette silver = tvSummary->palette();
    silver.setColor(QPalette::Base, clSilver);
    tvSummary->setPalette(silver);
}

// The signal's arguments are dropped, so every handler reads the controls' current state, and
// guarded catches what escapes it.
template <class Sender, class Signal>
void TForm1::on(Sender* sender, Signal signal, void (TForm1::*handler)()) {
    connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

// Once a box leaves the grayed state its tristate mode is turned off, so later clicks cycle only
// between checked and unchecked; this happens before the handler runs.
void TForm1::onCheck(QCheckBox* box, void (TForm1::*handler)()) {
    connect(box, &QCheckBox::stateChanged, this, [this, box, handler] {
        if (!isGrayed(*box)) box->setTristate(false);
        guarded([this, handler] { (this->*handler)(); });
    });
}

// Koniec1 calls close() unguarded, so it goes through closeEvent; pcTab's signal carries the page
// and so needs its own lambda.
void TForm1::connectHandlers() {
    on(Uruchomwizarda1, &QAction::triggered, &TForm1::Uruchomwizarda1Click);
    // closing asks what closing the window asks
    connect(Koniec1, &QAction::triggered, this, &QWidget::close);
    on(Oprogramie1, &QAction::triggered, &TForm1::Oprogramie1Click);
    on(Nowy1, &QAction::triggered, &TForm1::Nowy1Click);
    on(Otwrz1, &QAction::triggered, &TForm1::Otwrz1Click);
    on(Zapisz1, &QAction::triggered, &TForm1::Zapisz1Click);
    on(Zapiszjako1, &QAction::triggered, &TForm1::Zapiszjako1Click);
    on(Ustawienia1, &QAction::triggered, &TForm1::Ustawienia1Click);
    on(btDalej, &QPushButton::clicked, &TForm1::btDalejClick);
    on(btWstecz, &QPushButton::clicked, &TForm1::btWsteczClick);
    connect(pcTab, &PageControl::pageChosen, this, [this](int page) { guarded([this, page] { pcTabChosen(page); }); });

    on(Button11, &QPushButton::clicked, &TForm1::Button11Click);
    on(Button7, &QPushButton::clicked, &TForm1::Button7Click);
    on(btGeneruj, &QPushButton::clicked, &TForm1::btGenerujClick);
    on(btZapisz, &QPushButton::clicked, &TForm1::btZapiszClick);
    on(btExport, &QPushButton::clicked, &TForm1::btExportClick);

    on(rgTicker, &common::RadioGroup::itemChanged, &TForm1::rgTickerClick);
    on(edName, &QLineEdit::textChanged, &TForm1::edNameChange);
    on(rgAccount, &common::RadioGroup::itemChanged, &TForm1::rgAccountClick);
    on(edAccount, &QLineEdit::textChanged, &TForm1::edAccountChange);
    on(rgSignals, &common::RadioGroup::itemChanged, &TForm1::rgSignalsClick);
    onCheck(cbShow, &TForm1::cbShowClick);
    onCheck(cbRefresh, &TForm1::cbRefreshClick);
    onCheck(cbReverse, &TForm1::cbReverseClick);
    onCheck(cbOneSignal, &TForm1::cbOneSignalClick);
    on(rgInterval, &common::RadioGroup::itemChanged, &TForm1::rgIntervalClick);
    on(rgHowPosition, &common::RadioGroup::itemChanged, &TForm1::rgHowPositionClick);
    on(rgPositions, &common::RadioGroup::itemChanged, &TForm1::rgPositionsClick);
    on(rgOrders, &common::RadioGroup::itemChanged, &TForm1::rgOrdersClick);
    on(rgDeviation, &common::RadioGroup::itemChanged, &TForm1::rgDeviationClick);
    onCheck(cbLimAkt, &TForm1::cbLimAktClick);
    // Lets eventFilter see cbLimAkt's mouse presses before the box acts on them.
    cbLimAkt->installEventFilter(this);
    on(rgCentPkt, &common::RadioGroup::itemChanged, &TForm1::rgCentPktClick);
    onCheck(cbPEG, &TForm1::cbPEGClick);
    // Each number edit passes itself, so edLimAktChange knows which rule and which flag apply.
    for (QLineEdit* number : {edOtherPrice, edValDev, edCentDev, edLimAkt})
        connect(number, &QLineEdit::textChanged, this,
                [this, number] { guarded([this, number] { edLimAktChange(number); }); });

    // answers that only change the project: what is generated no longer matches them
    onCheck(cbComments, &TForm1::setModified);
    on(cbIntSecs, &QComboBox::currentIndexChanged, &TForm1::setModified);
    for (QSpinBox* spin : {csRefresh, csIntSecs, csIntTicks, csCount, csValue})
        on(spin, &QSpinBox::valueChanged, &TForm1::setModified);

    // the summary never folds
    connect(tvSummary, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { item->setExpanded(true); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // before the click the press leads to (the second press of a double click is one too)
    if (watched == cbLimAkt &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        guarded([this] { cbLimAktMouseDown(); });
    // The event is not consumed, so the box still handles the press and its click follows.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelvo::wizard::ui
