// The six pages' controls, each a direct child of its page's content panel in the order the
// project file keeps them, and the commands of the menu and the buttons.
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
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::ui {

namespace {

// Each helper creates its control as a child of the page panel and passes it through placed with
// its object name and geometry. Creation order is the order the project file keeps, so a new
// control goes where its key belongs.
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

// The range is set before the value because QSpinBox starts at 0 to 99. Set first, a value such as
// 300 for intervalSecondsSpin would be clamped to 99.
QSpinBox* spinEdit(QWidget* panel, const char* name, int minimum, int maximum, int value, const QRect& geometry) {
    auto* spin = placed(new QSpinBox(panel), name, geometry);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

QPushButton* button(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
    return placed(new QPushButton(caption, panel), name, geometry);
}

// One tooltip is shared by the ticker group and the account group.
const QString kTickerAccountHint = QStringLiteral(
    "Zaznacz w jaki sposób wybrany jest walor do tradingu.\n"
    "Jeśli wybierzesz opcję \"Pobierz...\", to skrypt będzie pracował dla każdego waloru.");

}  // namespace

// The load button starts disabled, and the comments box starts checked. The path's label sits at y
// 62, just above its edit at y 82.
void WizardWindow::buildStartPage() {
    QWidget* panel = pagePanels_[0];
    loadSourceButton = button(panel, "Button7", QStringLiteral("Wczytaj"), {424, 112, 100, 25});
    loadSourceButton->setEnabled(false);
    sourcePath = placed(new common::LabeledEdit(QStringLiteral("Wczytaj kod AFL:"), panel), "leAFL", {16, 82, 400, 22});
    sourcePath->label()->setGeometry(16, 62, 400, 18);
    chooseSourceButton = button(panel, "Button11", QStringLiteral("&Wybierz..."), {424, 80, 100, 25});
    commentsBox =
        checkBox(panel, "cbComments", QStringLiteral("Generuj komentarze do kodu wynikowego"), {16, 160, 400, 20});
    setChecked(*commentsBox, true);
}

// The name edits sit at x 110, beside each group's second item. Most controls start disabled, and
// the signals and refresh boxes start grayed, that is unanswered.
void WizardWindow::buildGeneralPage() {
    QWidget* panel = pagePanels_[1];
    tickerChoice =
        radioGroup(panel, "rgTicker", QStringLiteral("Walory"),
                   {QStringLiteral("Pobierz z wykresu w Amibrokerze"), QStringLiteral("Zdefiniuj:")}, {8, 4, 360, 76});
    tickerChoice->setToolTip(kTickerAccountHint);
    tickerNameEdit = edit(panel, "edName", {110, 50, 170, 22});
    tickerNameEdit->setEnabled(false);
    signalBarChoice = radioGroup(
        panel, "rgSignals", QStringLiteral("Sygnały BUY/SELL"),
        {QStringLiteral("sygnał pada w bieżącej świeczce"), QStringLiteral("sygnał pada w poprzedniej świeczce")},
        {8, 164, 360, 76});
    signalBarChoice->setEnabled(false);
    showSignalsBox = checkBox(panel, "cbShow", QStringLiteral("Wyświetl sygnały kupna/sprzedaży"), {16, 250, 350, 20});
    setGrayed(*showSignalsBox);
    showSignalsBox->setEnabled(false);
    accountChoice =
        radioGroup(panel, "rgAccount", QStringLiteral("Numer rachunku"),
                   {QStringLiteral("Określony automatycznie na podstawie nazwy waloru"), QStringLiteral("Zdefiniuj:")},
                   {8, 84, 360, 76});
    accountChoice->setToolTip(kTickerAccountHint);
    accountNameEdit = edit(panel, "edAccount", {110, 130, 170, 22});
    accountNameEdit->setEnabled(false);
    refreshBox =
        checkBox(panel, "cbRefresh", QStringLiteral("Automatycznie odświeżaj wykres co [sek]:"), {16, 276, 260, 20});
    setGrayed(*refreshBox);
    refreshBox->setEnabled(false);
    // The refresh period runs from 1 to 3600 seconds and starts at 1.
    refreshSecondsSpin = spinEdit(panel, "csRefresh", 1, 3600, 1, {280, 275, 80, 22});
    refreshSecondsSpin->setEnabled(false);
}

void WizardWindow::buildSecurityPage() {
    QWidget* panel = pagePanels_[2];
    intervalChoice = radioGroup(
        panel, "rgInterval", QStringLiteral("Interwał"),
        {QStringLiteral("Pobierz z wykresu w Amibrokerze (brak zabezpieczenia)"), QStringLiteral("Standardowy:"),
         QStringLiteral("Dowolny w sekundach:"), QStringLiteral("Dowolny w tickach:")},
        {8, 8, 420, 136});
    intervalChoice->setEnabled(false);
    // Each interval's text is converted with its explicit size, so no terminating zero is needed.
    // Index 3 is only the starting entry; showAnswers later sets the index the core holds.
    standardIntervalList = placed(new QComboBox(panel), "cbIntSecs", {200, 60, 130, 22});
    for (const StandardInterval& interval : kStandardIntervals)
        standardIntervalList->addItem(
            QString::fromUtf8(interval.text.data(), static_cast<qsizetype>(interval.text.size())));
    standardIntervalList->setCurrentIndex(3);
    standardIntervalList->setEnabled(false);
    // The free interval spans 0 to 100000000 seconds, starting at 300. Ticks start at 1 and begin
    // at 100.
    intervalSecondsSpin = spinEdit(panel, "csIntSecs", 0, 100000000, 300, {200, 85, 130, 22});
    intervalSecondsSpin->setEnabled(false);
    intervalTicksSpin = spinEdit(panel, "csIntTicks", 1, 100000000, 100, {200, 110, 130, 22});
    intervalTicksSpin->setEnabled(false);
    // a frame drawn around the two boxes below, not their parent
    tradesFrame = placed(new QGroupBox(QStringLiteral("Zlecenia-transakcje"), panel), "GroupBox1", {8, 156, 420, 76});
    reverseBox =
        checkBox(panel, "cbReverse", QStringLiteral("Następna transakcja odwrotna do poprzedniej"), {20, 178, 400, 20});
    setGrayed(*reverseBox);
    oneOrderPerBarBox =
        checkBox(panel, "cbOneSignal", QStringLiteral("Tylko jedno zlecenie w świeczce"), {20, 202, 400, 20});
    setGrayed(*oneOrderPerBarBox);
    oneOrderPerBarBox->setEnabled(false);
}

void WizardWindow::buildPositionsPage() {
    QWidget* panel = pagePanels_[3];
    positionModeChoice = radioGroup(panel, "rgHowPosition", QStringLiteral("Operowanie pozycjami"),
                                    {QStringLiteral("Dokup aby osiągnąć docelową ilość (wartość)/Sprzedaj wszystko"),
                                     QStringLiteral("Wielkość (wartość) pozycji określona przez system")},
                                    {8, 8, 520, 84});
    // The kind group and both spins start disabled; only the mode group is open at first.
    positionKindChoice = radioGroup(
        panel, "rgPositions", QStringLiteral("Pozycje"),
        {QStringLiteral("Wielkość pozycji (szt.)"), QStringLiteral("Wartość pozycji  (zł)")}, {8, 104, 260, 84});
    positionKindChoice->setEnabled(false);
    positionCountSpin = spinEdit(panel, "csCount", 1, 1000000000, 1, {280, 130, 130, 22});
    positionCountSpin->setEnabled(false);
    positionValueSpin = spinEdit(panel, "csValue", 1, 1000000000, 1, {280, 155, 130, 22});
    positionValueSpin->setEnabled(false);
}

// The limit price edit starts at y 60 and the deviation edit at y 86, the positions
// rebuildOrderKinds switches between when peg changes.
void WizardWindow::buildOrdersPage() {
    QWidget* panel = pagePanels_[4];
    orderKindChoice = radioGroup(
        panel, "rgOrders", QStringLiteral("Wyślij zlecenie"),
        {QStringLiteral("PKC"), QStringLiteral("Z limitem (zł/pkt.)"), QStringLiteral("Z limitem (% odchylenia)")},
        {8, 6, 250, 110});
    referenceChoice = radioGroup(panel, "rgDeviation", QStringLiteral("Odchylenie lub/i limit aktywacji względem"),
                                 {QStringLiteral("Kursu odniesienia (zamknięcie poprzedniego dnia)"),
                                  QStringLiteral("Kursu ostatniej transakcji"), QStringLiteral("Innego kursu:")},
                                 {8, 124, 420, 104});
    referenceChoice->setEnabled(false);
    otherPriceEdit = edit(panel, "edOtherPrice", {130, 196, 100, 22});
    limitPriceEdit = edit(panel, "edValDev", {170, 60, 80, 22});
    deviationEdit = edit(panel, "edCentDev", {170, 86, 80, 22});
    activationLimitEdit = edit(panel, "edLimAkt", {180, 246, 80, 22});
    // The activation box starts grayed. bindAnswers also installs the window's event filter on it,
    // so the core hears its presses.
    activationBox = checkBox(panel, "cbLimAkt", QStringLiteral("Dodaj limit aktywacji:"), {16, 247, 160, 20});
    setGrayed(*activationBox);
    activationUnitChoice = radioGroup(panel, "rgCentPkt", QString(), {QStringLiteral("%"), QStringLiteral("zł/pkt.")},
                                      {270, 234, 170, 46});
    // Two columns put "%" and "zł/pkt." side by side in the 170-pixel group.
    activationUnitChoice->setColumns(2);
    pegBox = checkBox(panel, "cbPEG", QStringLiteral("Zlecenie PEG"), {290, 14, 150, 20});
    // These six controls start disabled; only the core's answers open them later.
    for (QWidget* w : std::initializer_list<QWidget*>{otherPriceEdit, limitPriceEdit, deviationEdit,
                                                      activationLimitEdit, activationBox, activationUnitChoice})
        w->setEnabled(false);
}

// All three buttons start disabled. The summary is a read-only silver tree with no header or root
// decoration, and its items cannot be folded by the user.
void WizardWindow::buildEndPage() {
    QWidget* panel = pagePanels_[5];
    generateButton = button(panel, "btGeneruj", QStringLiteral("Wygeneruj  AFL"), {8, 8, 180, 28});
    saveFormulaButton = button(panel, "btZapisz", QStringLiteral("Zapisz AFL"), {8, 44, 180, 28});
    exportButton = button(panel, "btExport", QStringLiteral("Eksportuj AFL do Amibrokera"), {8, 80, 180, 28});
    for (QPushButton* b : {generateButton, saveFormulaButton, exportButton}) b->setEnabled(false);
    summaryTree = placed(new QTreeWidget(panel), "tvSummary", {196, 4, 338, 356});
    summaryTree->setHeaderHidden(true);
    // An indentation of 50 pixels sets child rows well apart from their parents.
    summaryTree->setIndentation(50);
    summaryTree->setRootIsDecorated(false);
    summaryTree->setItemsExpandable(false);
    // long values scroll rather than being cut
    summaryTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    summaryTree->header()->setStretchLastSection(false);
    summaryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette silver = summaryTree->palette();
    silver.setColor(QPalette::Base, clSilver);
    summaryTree->setPalette(silver);
}

// Every command connected this way runs through guarded, so an error it throws ends in the error
// box instead of leaving the slot.
template <class Sender, class Signal>
void WizardWindow::on(Sender* sender, Signal signal, void (WizardWindow::*command)()) {
    connect(sender, signal, this, [this, command] { guarded([this, command] { (this->*command)(); }); });
}

void WizardWindow::connectCommands() {
    on(startWizardAction, &QAction::triggered, &WizardWindow::startWizard);
    // closing asks what closing the window asks
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
    on(aboutAction, &QAction::triggered, &WizardWindow::showAboutBox);
    on(newProjectAction, &QAction::triggered, &WizardWindow::newProject);
    on(openProjectAction, &QAction::triggered, &WizardWindow::openProject);
    on(saveProjectAction, &QAction::triggered, &WizardWindow::saveProjectToItsFile);
    on(saveProjectAsAction, &QAction::triggered, &WizardWindow::saveProjectUnderNewName);
    on(settingsAction, &QAction::triggered, &WizardWindow::showSettings);
    on(nextButton, &QPushButton::clicked, &WizardWindow::goNext);
    on(backButton, &QPushButton::clicked, &WizardWindow::goBack);
    // A tab the user picks goes through selectPage with asChosen set. The work done when leaving
    // and entering a page runs, just as for Next and Back.
    connect(stepTabs, &PageControl::pageChosen, this,
            [this](int page) { guarded([this, page] { selectPage(page, true); }); });

    on(chooseSourceButton, &QPushButton::clicked, &WizardWindow::chooseSourceFile);
    on(loadSourceButton, &QPushButton::clicked, &WizardWindow::loadSource);
    on(generateButton, &QPushButton::clicked, &WizardWindow::generateFormula);
    on(saveFormulaButton, &QPushButton::clicked, &WizardWindow::saveFormula);
    on(exportButton, &QPushButton::clicked, &WizardWindow::exportFormula);

    // the summary never folds
    connect(summaryTree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { item->setExpanded(true); });
}

}  // namespace zelvo::wizard::ui
