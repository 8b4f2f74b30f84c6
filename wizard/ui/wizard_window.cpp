// The main window: its frame, menu and form events, navigation between the pages, the reset of
// the answers and the commands that guard every menu item and button.
#include "wizard/ui/wizard_window.h"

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
#include "wizard/ui/settings_dialog.h"

namespace zelvo::wizard::ui {

namespace {

// Size of the client area; the menu bar's height is added to kClientHeight when the window is
// resized.
constexpr int kClientWidth = 885;
constexpr int kClientHeight = 845;
constexpr int kMinimumWidth = 810;

// One row per page: the sheet's object name, the tab caption in UTF-8, and the object name of the
// panel filling the sheet.
const char* const kPageNames[kStepCount][3] = {
    {"tbStart", "Start", "Panel8"},       {"tbOgolne", "Ogólne", "Panel4"}, {"tbSecurity", "Zabezpieczenia", "Panel5"},
    {"tbPositions", "Pozycje", "Panel6"}, {"tbOrders", "Zlecenia", "Panel7"}, {"tbEnd", "Zakończ", "Panel9"},
};

// Turns each CR LF pair into one line break, so "a\r\nb" shows as the two lines "a" and "b".
QString crLfAsLines(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// The editor is created without a parent; editorTabs owns it once it is added as a tab.
RichEdit* formulaEditor(const char* name) {
    auto* editor = new RichEdit;
    editor->setObjectName(QLatin1String(name));
    editor->setFormulaLook();
    return editor;
}

}  // namespace

WizardWindow::WizardWindow(Modules modules, QWidget* parent) : QMainWindow(parent), modules_(modules) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(kProgramName));
    setWindowIcon(QIcon(QStringLiteral(":/wizard/zelvo_icon.png")));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    buildMenu();
    buildForm();
    // bindAnswers and connectCommands run after buildForm and its page builders, so every widget
    // built there exists when they run.
    bindAnswers();
    connectCommands();

    setMinimumWidth(kMinimumWidth);
    // The menu bar's hinted height is added so the area below it gets kClientHeight.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    // Centres the window on its screen's available area; with no screen it stays where Qt put it.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

WizardWindow::~WizardWindow() = default;

void WizardWindow::buildMenu() {
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&Plik"));
    fileMenu->setObjectName(QStringLiteral("Plik1"));
    // Adds an action to the menu and gives it the object name passed in.
    const auto item = [](QMenu* menu, const char* name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    startWizardAction = item(fileMenu, "Uruchomwizarda1", QStringLiteral("Start &wizard"));
    fileMenu->addSeparator();
    newProjectAction = item(fileMenu, "Nowy1", QStringLiteral("&Nowy projekt"));
    openProjectAction = item(fileMenu, "Otwrz1", QStringLiteral("&Otwórz projekt..."));
    saveProjectAction = item(fileMenu, "Zapisz1", QStringLiteral("Zapi&sz"));
    saveProjectAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveProjectAsAction = item(fileMenu, "Zapiszjako1", QStringLiteral("Zapisz projekt &jako..."));
    fileMenu->addSeparator();
    quitAction = item(fileMenu, "Koniec1", QStringLiteral("&Koniec"));
    QMenu* optionsMenu = menuBar()->addMenu(QStringLiteral("&Opcje"));
    optionsMenu->setObjectName(QStringLiteral("Opcje1"));
    settingsAction = item(optionsMenu, "Ustawienia1", QStringLiteral("&Ustawienia"));
    aboutAction = menuBar()->addAction(QStringLiteral("O p&rogramie"));
    aboutAction->setObjectName(QStringLiteral("Oprogramie1"));
    // saving to the project's own file waits for a project that has one
    saveProjectAction->setEnabled(false);
}

void WizardWindow::buildForm() {
    auto* client = new QWidget;
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* upper = new QWidget;
    // The upper band has a fixed height and editorTabs is added with stretch 1, so resizing the
    // window changes only the editors' height.
    upper->setFixedHeight(392);
    auto* band = new QHBoxLayout(upper);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);
    stepTabs = new PageControl;
    stepTabs->setObjectName(QStringLiteral("pcTab"));
    stepTabs->setFixedWidth(546);
    // Each page gets a sheet filled by one frame, kept in pagePanels_ under the page's index.
    for (int page = 0; page < kStepCount; ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(kPageNames[page][0]));
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QFrame(sheet);
        panel->setObjectName(QLatin1String(kPageNames[page][2]));
        fill->addWidget(panel);
        pagePanels_[page] = panel;
        stepTabs->addTab(sheet, QString::fromUtf8(kPageNames[page][1]));
    }
    // Tabs are painted by drawTab, whose colours follow each page's stored completion.
    stepTabs->wizardTabBar()->drawTab = [this](QPainter& p, int index, const QRect& rect, bool active) {
        drawTab(p, index, rect, active);
    };
    band->addWidget(stepTabs);

    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("Panel1"));
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(4, 0, 4, 4);
    sideColumn->setSpacing(2);
    stepTitle = new QLabel;
    stepTitle->setObjectName(QStringLiteral("Panel2"));
    stepTitle->setFixedHeight(41);
    stepTitle->setAlignment(Qt::AlignCenter);
    stepTitle->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont bold = font();
    bold.setBold(true);
    stepTitle->setFont(bold);
    stepHint = new QPlainTextEdit;
    stepHint->setObjectName(QStringLiteral("Memo1"));
    stepHint->setReadOnly(true);
    stepHint->setFixedHeight(303);
    stepHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette hint = stepHint->palette();
    hint.setColor(QPalette::Base, clInfoBk);
    stepHint->setPalette(hint);
    auto* buttons = new QHBoxLayout;
    backButton = new QPushButton(QStringLiteral("<- Wstecz"));
    backButton->setObjectName(QStringLiteral("btWstecz"));
    nextButton = new QPushButton(QStringLiteral("Dalej ->"));
    nextButton->setObjectName(QStringLiteral("btDalej"));
    // Both buttons start disabled: Next waits for an accepted source, Back for a move past the
    // first page.
    backButton->setEnabled(false);
    nextButton->setEnabled(false);
    buttons->addWidget(backButton);
    buttons->addWidget(nextButton);
    sideColumn->addWidget(stepTitle);
    sideColumn->addWidget(stepHint);
    sideColumn->addStretch();
    sideColumn->addLayout(buttons);
    band->addWidget(side);
    column->addWidget(upper);

    editorTabs = new QTabWidget;
    editorTabs->setObjectName(QStringLiteral("pcEdits"));
    sourceEditor = formulaEditor("rEdit");
    generatedEditor = formulaEditor("rGenAFL");
    notesEditor = formulaEditor("rUwagi");
    editorTabs->addTab(sourceEditor, QStringLiteral("Oryginalny AFL"));
    editorTabs->addTab(generatedEditor, QStringLiteral("Wygenerowany AFL"));
    editorTabs->addTab(notesEditor, QStringLiteral("Uwagi"));
    column->addWidget(editorTabs, 1);
    setCentralWidget(client);

    buildStartPage();
    buildGeneralPage();
    buildSecurityPage();
    buildPositionsPage();
    buildOrdersPage();
    buildEndPage();
}

void WizardWindow::guarded(const std::function<void()>& command) { runGuarded(modules_.boxes, this, command); }

void WizardWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // shown_ makes firstShow run on the first show only, not each time the window is shown again.
    if (shown_) return;
    shown_ = true;
    guarded([this] { firstShow(); });
}

void WizardWindow::firstShow() {
    stepTexts_ = fillStepTexts();
    // An empty AFL folder in the settings is filled with the host's formulas folder, read from the
    // registry.
    if (settings_ && settings_->aflDir().isEmpty()) {
        const platform::Registry registry;
        settings_->setAflDir(QString::fromStdString(hostFormulasFolder(readHostFolder(registry))));
    }
    core_.markSaved();
    stepTabs->tabBar()->update();
    showStep(kStartPage);
    // nothing is modified yet, so nothing is asked
    newProject();
    // The program folder is the working directory at the first show.
    core_.setProgramFolder(std::filesystem::current_path().string());
}

// What a new project leaves: no source, no generated formula, every answer reset, nothing changed.
void WizardWindow::startNewProject() {
    // The core resets the answers and the window mirrors it: editors emptied, the first editor tab
    // shown, Save disabled since a new project has no file, and the title without a file name.
    const AnswerUpdate update = core_.newProject();
    clearEditors();
    editorTabs->setCurrentIndex(0);
    showAnswers(update);
    saveProjectAction->setEnabled(false);
    showStep(kStartPage);
    setWindowTitle(QLatin1String(kProgramName));
    sourcePath->setText(QString());
}

void WizardWindow::showStep(int page) {
    // stepTexts_ holds the titles and hints only once firstShow has filled it; page indexes both
    // lists.
    stepTitle->setText(QString::fromStdString(stepTexts_.titles[page]));
    stepHint->setPlainText(crLfAsLines(stepTexts_.hints[page]));
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    if (core_.state().closingAsks()) {
        const common::BoxButton answer = modules_.boxes.show(
            {QStringLiteral("Uwaga!"), QStringLiteral("Projekt został zmieniony !\r\nCzy chcesz go zapisać?"),
             common::BoxIcon::Question, common::BoxButton::Yes | common::BoxButton::No | common::BoxButton::Cancel,
             true, this});
        // Yes closes once the project is saved, or when the user cancelled its Save as; a save
        // that failed keeps the window open with the answers it could not keep
        if (answer == common::BoxButton::Cancel ||
            (answer == common::BoxButton::Yes && saveCurrentProject() == SaveOutcome::Failed)) {
            // Ignoring the event keeps the window open; closed is emitted only when the close is
            // accepted.
            event->ignore();
            return;
        }
    }
    event->accept();
    emit closed();
}

// Navigation

void WizardWindow::goNext() {
    const int active = stepTabs->currentIndex();
    // On the summary page Next does nothing.
    if (active >= kSummaryPage) return;
    // Next is enabled when clicked, so the page is stored complete; leavePage, called through
    // selectPage, stores the same.
    core_.setPageComplete(active, true);
    selectPage(active + 1, true);
    backButton->setVisible(true);
    backButton->setEnabled(true);
    // Reaching the summary page switches Next off, as there is no page after it.
    if (stepTabs->currentIndex() == kSummaryPage) nextButton->setEnabled(false);
}

void WizardWindow::goBack() {
    const int active = stepTabs->currentIndex();
    // On the start page Back only switches itself off.
    if (active == kStartPage) {
        backButton->setEnabled(false);
        return;
    }
    selectPage(active - 1, true);
}

void WizardWindow::leavePage() {
    // A page counts as complete exactly when Next was enabled as the user left it; the repaint
    // recolours its tab.
    core_.setPageComplete(stepTabs->currentIndex(), nextButton->isEnabled());
    stepTabs->tabBar()->update();
}

void WizardWindow::enterPage() {
    const int page = stepTabs->currentIndex();
    showStep(page);
    // Next follows the stored completion, so a page finished before leads on at once.
    nextButton->setEnabled(core_.state().pageComplete[page] != 0);
    // Entering the orders page shows what the core's showOrdersPage returns.
    if (page == kOrdersPage) showAnswers(core_.showOrdersPage());
}

void WizardWindow::selectPage(int page, bool asChosen) {
    // With asChosen false, as when a project is opened or the wizard restarts, the page left keeps
    // its stored completion and enterPage does not run for the page entered.
    if (asChosen) leavePage();
    {
        // Signals are blocked so the tab control emits none while its tab and page change.
        const QSignalBlocker quiet(stepTabs);
        // Qt selects only a page whose tab shows
        stepTabs->setTabVisible(page, true);
        stepTabs->setCurrentIndex(page);
    }
    stepTabs->tabBar()->update();
    // showSummary runs each time the summary page is selected, in both modes.
    if (page == kSummaryPage) showSummary();
    if (asChosen) enterPage();
}

void WizardWindow::hideTabsFrom(int first) {
    const QSignalBlocker quiet(stepTabs);
    for (int page = first; page <= kSummaryPage; ++page) {
        // When the page shown is hidden, the shown page moves to the nearest visible page before
        // it, down to the start page; with first 1 and page 3 shown, pages 1 and 2 are hidden
        // first, so the page shown becomes the start page.
        if (stepTabs->currentIndex() == page) {
            int before = page - 1;
            while (before > kStartPage && !stepTabs->isTabVisible(before)) --before;
            stepTabs->setCurrentIndex(before);
        }
        stepTabs->setTabVisible(page, false);
    }
    stepTabs->tabBar()->update();
}

WizardWindow::TabColours WizardWindow::tabColours(int index, bool active) const {
    const QPalette& p = stepTabs->palette();
    // Active tab on the light colour, others on the button colour; captions black for a complete
    // page, gray otherwise.
    return {active ? p.color(QPalette::Light) : p.color(QPalette::Button),
            core_.state().pageComplete[index] != 0 ? clBlack : clGray};
}

void WizardWindow::drawTab(QPainter& painter, int index, const QRect& rect, bool active) {
    const TabColours colours = tabColours(index, active);
    painter.save();
    // The clip keeps this tab's painting inside its own rectangle.
    painter.setClipRect(rect);
    painter.fillRect(rect, colours.background);
    painter.setPen(colours.text);
    painter.setFont(stepTabs->tabBar()->font());
    const QString caption = stepTabs->tabText(index);
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(caption);
    const int height = metrics.height();
    // The caption is centred in the tab and moved one pixel right and down; a 40-pixel caption in
    // a 100-pixel tab starts 31 pixels from its left edge.
    const int x = rect.left() + (rect.width() - width) / 2 + 1;
    const int y = rect.top() + (rect.height() - height) / 2 + 1;
    painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, caption);
    painter.restore();
}

void WizardWindow::resetAnswers() { showAnswers(core_.resetAnswers()); }

void WizardWindow::startWizard() {
    // Returns to the start page without storing completion for the page left, then calls
    // loadSource and resets the answers.
    selectPage(kStartPage, false);
    showStep(kStartPage);
    loadSource();
    backButton->setEnabled(false);
    resetAnswers();
    // Load and Next come back only when both a source text and its path are present.
    if (!core_.source().text().empty() && !sourcePath->text().isEmpty()) {
        loadSourceButton->setEnabled(true);
        // a refused source still shows in sourceEditor, but it leads nowhere
        if (core_.state().sourceAccepted == 1) nextButton->setEnabled(true);
    }
}

void WizardWindow::showAboutBox() {
    // Without a dialog set nothing happens; exec shows it modally.
    if (aboutBox_) aboutBox_->exec();
}

void WizardWindow::showSettings() {
    if (settings_) settings_->exec();
}

// Both folders are empty while no settings dialog is set.
QString WizardWindow::projectDir() const { return settings_ ? settings_->projectDir() : QString(); }

QString WizardWindow::aflDir() const { return settings_ ? settings_->aflDir() : QString(); }

}  // namespace zelvo::wizard::ui
