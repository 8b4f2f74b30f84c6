// The main window: its frame, menu and form events, navigation between the pages, the reset of
// the answers and the commands that guard every menu item and button.
#include "wizard/ui/tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "common/labeled_edit.h"
#include "common/radio_group.h"
#include "platform/registry.h"
#include "wizard/core/host_folder.h"
#include "wizard/ui/colours.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/error_box.h"
#include "wizard/ui/page_control.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/tfm_setup.h"

namespace zelvo::wizard::ui {

namespace {

// The client area's size. The constructor adds the menu bar's height, so the pages and editors get
// all 845 pixels.
constexpr int kClientWidth = 885;
constexpr int kClientHeight = 845;
constexpr int kMinimumWidth = 810;

// One row per wizard page in tab order: the sheet's object name, its tab caption and the name of
// the frame that fills it.
const char* const kPageNames[kStepCount][3] = {
    {"tbStart", "Start", "Panel8"},       {"tbOgolne", "Ogólne", "Panel4"}, {"tbSecurity", "Zabezpieczenia", "Panel5"},
    {"tbPositions", "Pozycje", "Panel6"}, {"tbOrders", "Zlecenia", "Panel7"}, {"tbEnd", "Zakończ", "Panel9"},
};

// Only CR-LF pairs become single line breaks: "a\r\nb" gives "a\nb", while a lone CR stays.
QString crLfAsLines(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// Made without a parent; the tab widget it is added to takes it.
RichEdit* formulaEditor(const char* name) {
    auto* editor = new RichEdit;
    editor->setObjectName(QLatin1String(name));
    editor->setFormulaLook();
    return editor;
}

}  // namespace

// connectHandlers runs only after both builds, once every menu action and control exists. The
// window is centred after resize, so rect() already holds its final size.
TForm1::TForm1(Modules modules, QWidget* parent) : QMainWindow(parent), modules_(modules) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(kProgramName));
    setWindowIcon(QIcon(QStringLiteral(":/wizard/zelvo_icon.png")));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    buildMenu();
    buildForm();
    // every page starts incomplete; the keyword lists came with lists_, its remove list built
    state_.pageComplete.fill(0);
    lists_.buildRemoveList();
    connectHandlers();

    setMinimumWidth(kMinimumWidth);
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() = default;

void TForm1::buildMenu() {
    QMenu* plik = menuBar()->addMenu(QStringLiteral("&Plik"));
    plik->setObjectName(QStringLiteral("Plik1"));
    const auto item = [](QMenu* menu, const char* name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    Uruchomwizarda1 = item(plik, "Uruchomwizarda1", QStringLiteral("Start &wizard"));
    plik->addSeparator();
    Nowy1 = item(plik, "Nowy1", QStringLiteral("&Nowy projekt"));
    Otwrz1 = item(plik, "Otwrz1", QStringLiteral("&Otwórz projekt..."));
    Zapisz1 = item(plik, "Zapisz1", QStringLiteral("Zapi&sz"));
    Zapisz1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Zapiszjako1 = item(plik, "Zapiszjako1", QStringLiteral("Zapisz projekt &jako..."));
    plik->addSeparator();
    Koniec1 = item(plik, "Koniec1", QStringLiteral("&Koniec"));
    QMenu* opcje = menuBar()->addMenu(QStringLiteral("&Opcje"));
    opcje->setObjectName(QStringLiteral("Opcje1"));
    Ustawienia1 = item(opcje, "Ustawienia1", QStringLiteral("&Ustawienia"));
    // The about item sits directly on the menu bar as an action, with no menu of its own.
    Oprogramie1 = menuBar()->addAction(QStringLiteral("O p&rogramie"));
    Oprogramie1->setObjectName(QStringLiteral("Oprogramie1"));
    // saving to the project's own file waits for a project that has one
    Zapisz1->setEnabled(false);
}

void TForm1::buildForm() {
    auto* client = new QWidget;
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* upper = new QWidget;
    // The upper band is 392 pixels high and the page control is 546 wide. The side panel takes the
    // rest of the width, and the editor tabs below take the rest of the height.
    upper->setFixedHeight(392);
    auto* band = new QHBoxLayout(upper);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);
    pcTab = new PageControl;
    pcTab->setObjectName(QStringLiteral("pcTab"));
    pcTab->setFixedWidth(546);
    for (int page = 0; page < kStepCount; ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(kPageNames[page][0]));
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QFrame(sheet);
        panel->setObjectName(QLatin1String(kPageNames[page][2]));
        fill->addWidget(panel);
        // pages_ keeps the inner frame, not the sheet.
        pages_[page] = panel;
        pcTab->addTab(sheet, QString::fromUtf8(kPageNames[page][1]));
    }
    // Tab painting is handed to pcTabDrawTab, which colours each tab by whether its page is
    // complete.
    pcTab->wizardTabBar()->drawTab = [this](QPainter& p, int index, const QRect& rect, bool active) {
        pcTabDrawTab(p, index, rect, active);
    };
    band->addWidget(pcTab);

    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("Panel1"));
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(4, 0, 4, 4);
    sideColumn->setSpacing(2);
    Panel2 = new QLabel;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont bold = font();
    bold.setBold(true);
    Panel2->setFont(bold);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(303);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette hint = Memo1->palette();
    hint.setColor(QPalette::Base, clInfoBk);
    Memo1->setPalette(hint);
    auto* buttons = new QHBoxLayout;
    btWstecz = new QPushButton(QStringLiteral("<- Wstecz"));
    btWstecz->setObjectName(QStringLiteral("btWstecz"));
    btDalej = new QPushButton(QStringLiteral("Dalej ->"));
    btDalej->setObjectName(QStringLiteral("btDalej"));
    // Both navigation buttons start disabled; navigation enables them as pages are completed.
    btWstecz->setEnabled(false);
    btDalej->setEnabled(false);
    buttons->addWidget(btWstecz);
    buttons->addWidget(btDalej);
    sideColumn->addWidget(Panel2);
    sideColumn->addWidget(Memo1);
    sideColumn->addStretch();
    sideColumn->addLayout(buttons);
    band->addWidget(side);
    column->addWidget(upper);

    pcEdits = new QTabWidget;
    pcEdits->setObjectName(QStringLiteral("pcEdits"));
    rEdit = formulaEditor("rEdit");
    rGenAFL = formulaEditor("rGenAFL");
    rUwagi = formulaEditor("rUwagi");
    pcEdits->addTab(rEdit, QStringLiteral("Oryginalny AFL"));
    pcEdits->addTab(rGenAFL, QStringLiteral("Wygenerowany AFL"));
    pcEdits->addTab(rUwagi, QStringLiteral("Uwagi"));
    column->addWidget(pcEdits, 1);
    setCentralWidget(client);

    // The pages are filled last, once pages_ holds each frame and the three editors exist.
    buildStartPage();
    buildGeneralPage();
    buildSecurityPage();
    buildPositionsPage();
    buildOrdersPage();
    buildEndPage();
}

void TForm1::guarded(const std::function<void()>& command) { runGuarded(modules_.boxes, this, command); }

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; later show events pass straight through.
    if (shown_) return;
    shown_ = true;
    guarded([this] { FormShow(); });
}

void TForm1::FormShow() {
    // The step texts come first, since showStep below reads them.
    stepTexts_ = fillStepTexts();
    // An empty AFL folder is filled from the host's formula folder, in the field only; the
    // settings file is not written.
    if (fmSetup_ && fmSetup_->aflDir().isEmpty()) {
        const platform::Registry registry;
        fmSetup_->setAflDir(QString::fromStdString(hostFormulasFolder(readHostFolder(registry))));
    }
    state_.projectModified = 0;
    pcTab->tabBar()->update();
    showStep(kStartPage);
    // nothing is modified yet, so nothing is asked
    Nowy1Click();
    // The program folder is the working directory as it stands at the first show.
    state_.programFolder = std::filesystem::current_path().string();
}

// What a new project leaves: no source, no generated formula, every answer reset, nothing changed.
void TForm1::startNewProject() {
    // The order ends with the modified flag cleared after resetAnswers, since the handlers that
    // resetAnswers runs may mark the project modified. The start page is then shown.
    lists_.buildRenameList(true);
    // sourceLines may be null; only a present list is emptied.
    if (state_.sourceLines) state_.sourceLines->clear();
    clearEditors();
    state_.resetProject();
    resetSettings(aflSettings_);
    pcEdits->setCurrentIndex(0);
    resetAnswers();
    state_.projectModified = 0;
    Zapisz1->setEnabled(false);
    showStep(kStartPage);
    state_.generatedUnsaved = 0;
    setWindowTitle(QLatin1String(kProgramName));
    leAFL->setText(QString());
}

void TForm1::showStep(int page) {
    // page indexes the titles and hints of stepTexts_, which FormShow fills. The title goes to
    // Panel2 and the hint to Memo1.
    Panel2->setText(QString::fromStdString(stepTexts_.titles[page]));
    Memo1->setPlainText(crLfAsLines(stepTexts_.hints[page]));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // No closes without saving. Cancel and a failed save keep the window open, and closed is
    // emitted only when the close is accepted.
    if (state_.closingAsks()) {
        const common::BoxButton answer = modules_.boxes.show(
            {QStringLiteral("Uwaga!"), QStringLiteral("Projekt został zmieniony !\r\nCzy chcesz go zapisać?"),
             common::BoxIcon::Question, common::BoxButton::Yes | common::BoxButton::No | common::BoxButton::Cancel,
             true, this});
        // Yes closes once the project is saved, or when the user cancelled its Save as; a save
        // that failed keeps the window open with the answers it could not keep
        if (answer == common::BoxButton::Cancel ||
            (answer == common::BoxButton::Yes && saveCurrentProject() == SaveOutcome::Failed)) {
            event->ignore();
            return;
        }
    }
    event->accept();
    emit closed();
}

// Navigation

void TForm1::btDalejClick() {
    const int active = pcTab->currentIndex();
    // On the summary page or past it, Dalej does nothing.
    if (active >= kSummaryPage) return;
    // pcTabChanging in selectPage records this page again from Dalej's state, which is enabled
    // here since Dalej was just clicked.
    state_.pageComplete[active] = 1;
    selectPage(active + 1, true);
    btWstecz->setVisible(true);
    btWstecz->setEnabled(true);
    // pcTabChange has set Dalej from the new page's completeness; on the summary page it is turned
    // off regardless.
    if (pcTab->currentIndex() == kSummaryPage) btDalej->setEnabled(false);
}

void TForm1::btWsteczClick() {
    const int active = pcTab->currentIndex();
    // On the start page, Back only disables itself.
    if (active == kStartPage) {
        btWstecz->setEnabled(false);
        return;
    }
    selectPage(active - 1, true);
}

void TForm1::pcTabChosen(int page) { selectPage(page, true); }

void TForm1::pcTabChanging() {
    // The page being left counts as complete exactly when Dalej is enabled on it.
    state_.pageComplete[pcTab->currentIndex()] = btDalej->isEnabled() ? 1 : 0;
    pcTab->tabBar()->update();
}

void TForm1::pcTabChange() {
    const int page = pcTab->currentIndex();
    showStep(page);
    btDalej->setEnabled(state_.pageComplete[page] != 0);
    // Index 4 is the tbOrders sheet in kPageNames; entering it runs cbPEGClick again.
    if (page == 4) cbPEGClick();
}

void TForm1::selectPage(int page, bool handlers) {
    // With handlers set, the order is: record the page left, switch quietly, show the summary if
    // it is reached, then update the texts and Dalej for the new page.
    if (handlers) pcTabChanging();
    {
        // The blocker keeps pcTab's own signals silent, so the handlers run only through the
        // explicit calls here, once each.
        const QSignalBlocker quiet(pcTab);
        // Qt selects only a page whose tab shows
        pcTab->setTabVisible(page, true);
        pcTab->setCurrentIndex(page);
    }
    pcTab->tabBar()->update();
    // tbEndShow runs before pcTabChange, whether handlers is set or not.
    if (page == kSummaryPage) tbEndShow();
    if (handlers) pcTabChange();
}

void TForm1::hideTabsFrom(int first) {
    const QSignalBlocker quiet(pcTab);
    for (int page = first; page <= kSummaryPage; ++page) {
        // A page being shown is first swapped for the nearest visible page before it; the search
        // stops at kStartPage and takes it even if it is hidden. Hiding from the second page while
        // on the third: the second is hidden first, so the third steps back past it to kStartPage.
        if (pcTab->currentIndex() == page) {
            int before = page - 1;
            while (before > kStartPage && !pcTab->isTabVisible(before)) --before;
            pcTab->setCurrentIndex(before);
        }
        pcTab->setTabVisible(page, false);
    }
    pcTab->tabBar()->update();
}

TForm1::TabColours TForm1::tabColours(int index, bool active) const {
    const QPalette& p = pcTab->palette();
    // The background is the palette's Light for the active tab and Button otherwise. The text is
    // black on a complete page and gray on one not yet complete.
    return {active ? p.color(QPalette::Light) : p.color(QPalette::Button),
            state_.pageComplete[index] != 0 ? clBlack : clGray};
}

void TForm1::pcTabDrawTab(QPainter& painter, int index, const QRect& rect, bool active) {
    const TabColours colours = tabColours(index, active);
    painter.save();
    // Clipping keeps a long caption inside its tab, and save/restore hands the painter back
    // unchanged.
    painter.setClipRect(rect);
    painter.fillRect(rect, colours.background);
    painter.setPen(colours.text);
    painter.setFont(pcTab->tabBar()->font());
    const QString caption = pcTab->tabText(index);
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(caption);
    const int height = metrics.height();
    // The caption is centred and shifted one pixel right and down. A 90 pixel tab with a 50 pixel
    // caption gives 90 - 50 = 40, halved to 20, plus 1, so the caption starts 21 pixels in.
    const int x = rect.left() + (rect.width() - width) / 2 + 1;
    const int y = rect.top() + (rect.height() - height) / 2 + 1;
    painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, caption);
    painter.restore();
}

void TForm1::setModified() {
    // Only the first change after a clean state drops the generated formula, re-enables Generate
    // and disables save and export; later changes only keep the flag at 1.
    if (state_.projectModified == 0) {
        generated_.setText(std::string());
        rGenAFL->clearLines();
        btGeneruj->setEnabled(true);
        btZapisz->setEnabled(false);
        btExport->setEnabled(false);
    }
    state_.projectModified = 1;
}

void TForm1::focusOnPage(QWidget* control, int page) {
    // Focus moves only when the page is the current one and the control can take it.
    if (pcTab->currentIndex() == page && control->isEnabled()) control->setFocus();
}

void TForm1::resetAnswers() {
    // in this order: each change from code runs the control's handler, as the user's would
    rgTicker->setItemIndex(-1);
    edName->setText(QString());
    setRed(*edName, false);
    edName->setEnabled(false);
    rgAccount->setItemIndex(-1);
    edAccount->setText(QString());
    setRed(*edAccount, false);
    edAccount->setEnabled(false);
    rgSignals->setItemIndex(-1);
    rgSignals->setEnabled(false);
    setGrayed(*cbShow);
    cbShow->setEnabled(false);
    setGrayed(*cbRefresh);
    cbRefresh->setEnabled(false);
    csRefresh->setEnabled(false);
    setGrayed(*cbReverse);
    setGrayed(*cbOneSignal);
    cbOneSignal->setEnabled(false);
    rgInterval->setItemIndex(-1);
    rgInterval->setEnabled(false);
    cbIntSecs->setEnabled(false);
    csIntSecs->setEnabled(false);
    csIntTicks->setEnabled(false);
    rgHowPosition->setItemIndex(-1);
    rgPositions->setItemIndex(-1);
    rgPositions->setEnabled(false);
    csCount->setEnabled(false);
    csValue->setEnabled(false);
    rgOrders->setItemIndex(-1);
    rgDeviation->setItemIndex(-1);
    rgDeviation->setEnabled(false);
    edOtherPrice->setText(QString());
    setRed(*edOtherPrice, false);
    edOtherPrice->setEnabled(false);
    edValDev->setText(QString());
    edValDev->setEnabled(false);
    setRed(*edValDev, false);
    edCentDev->setText(QString());
    setRed(*edCentDev, false);
    edCentDev->setEnabled(false);
    edLimAkt->setText(QString());
    setRed(*edLimAkt, false);
    edLimAkt->setEnabled(false);
    setChecked(*cbLimAkt, true);
    setGrayed(*cbLimAkt);
    cbLimAkt->setEnabled(false);
    rgCentPkt->setItemIndex(-1);
    rgCentPkt->setEnabled(false);
    // a later row's handler may have coloured an edit an earlier row cleared (emptying edCentDev
    // checks the limit edValDev): no question is answered yet, so none is red
    for (QLineEdit* e : {edName, edAccount, edOtherPrice, edValDev, edCentDev, edLimAkt}) setRed(*e, false);

    // Every page after the start page becomes incomplete and hidden; the start page keeps its
    // completeness.
    for (int page = 1; page <= kSummaryPage; ++page) state_.pageComplete[page] = 0;
    hideTabsFrom(1);
}

void TForm1::Uruchomwizarda1Click() {
    // Without handlers, the completeness of the page left is not recorded, and showStep is called
    // here instead of through pcTabChange.
    selectPage(kStartPage, false);
    showStep(kStartPage);
    Button7Click();
    btWstecz->setEnabled(false);
    resetAnswers();
    // With a loaded source and a file name shown, Button7 is enabled again; Dalej is enabled only
    // if the source was accepted.
    if (!source_.text().empty() && !leAFL->text().isEmpty()) {
        Button7->setEnabled(true);
        // a refused source still shows in rEdit, but it leads nowhere
        if (state_.sourceAccepted == 1) btDalej->setEnabled(true);
    }
}

void TForm1::Oprogramie1Click() {
    // Each dialog is shown modally, and only when it is set.
    if (fmInfo_) fmInfo_->exec();
}

void TForm1::Ustawienia1Click() {
    if (fmSetup_) fmSetup_->exec();
}

// Without a setup dialog, both folders read as empty.
QString TForm1::projectDir() const { return fmSetup_ ? fmSetup_->projectDir() : QString(); }

QString TForm1::aflDir() const { return fmSetup_ ? fmSetup_->aflDir() : QString(); }

}  // namespace zelvo::wizard::ui
