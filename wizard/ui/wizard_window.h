#pragma once
// The wizard's main window: six pages of questions beside a step title and hint, the source,
// generated formula and notes editors below. The wizard itself is the core it owns: the window
// hands it every answer and command and shows what the core answers.
#include <QMainWindow>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "platform/clock.h"
#include "wizard/core/afl_document.h"
#include "wizard/core/afl_settings.h"
#include "wizard/core/program_info.h"
#include "wizard/core/step_texts.h"
#include "wizard/core/wizard_core.h"
#include "wizard/core/wizard_state.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelvo::common {
class LabeledEdit;
class RadioGroup;
}  // namespace zelvo::common

namespace zelvo::wizard::ui {

class PageControl;
class RichEdit;
class SettingsDialog;

class WizardWindow : public QMainWindow {
    Q_OBJECT
public:
    // The program's module objects, which outlive the window.
    struct Modules {
        common::MessageBoxes& boxes;
        common::FileDialogs& dialogs;
        platform::Clock& clock;
        // the control-state persistence: the settings file and the project files
        common::ControlStateStore& controlStates;
    };

    explicit WizardWindow(Modules modules, QWidget* parent = nullptr);
    ~WizardWindow() override;

    // The about box "O p&rogramie" shows; the program creates it after this window.
    void setAboutBox(QDialog* aboutBox) { aboutBox_ = aboutBox; }
    // The settings dialog "&Ustawienia" shows, whose folders the project and source dialogs start
    // in; the program creates it before the about box and before the first show.
    void setSettingsDialog(SettingsDialog* settings) { settings_ = settings; }

    const WizardState& state() const { return core_.state(); }
    const AflSettings& aflSettings() const { return core_.settings(); }
    // What the source and generated-formula editors show, as the generator reads and writes it.
    const AflDocument& sourceDocument() const { return core_.source(); }
    const AflDocument& generatedDocument() const { return core_.generated(); }

    struct TabColours {
        QColor background;
        QColor text;
    };
    // How the tab `index` is painted.
    TabColours tabColours(int index, bool active) const;

signals:
    // The window closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // building (wizard_window.cpp, wizard_window_pages.cpp)
    void buildForm();
    void buildMenu();
    void buildStartPage();
    void buildGeneralPage();
    void buildSecurityPage();
    void buildPositionsPage();
    void buildOrdersPage();
    void buildEndPage();
    void connectCommands();
    // `command` runs, guarded, on every `signal` of `sender`.
    template <class Sender, class Signal>
    void on(Sender* sender, Signal signal, void (WizardWindow::*command)());
    // Runs `command` and shows an error escaping it in the error box; the window stays open.
    void guarded(const std::function<void()>& command);

    // form and navigation (wizard_window.cpp)
    void firstShow();
    void startNewProject();
    void showStep(int page);
    void goNext();
    void goBack();
    void leavePage();
    void enterPage();
    // Makes `page` the active one, its tab visible; `asChosen`: with the work a change of page the
    // user asks for runs before and after it.
    void selectPage(int page, bool asChosen);
    void drawTab(QPainter& painter, int index, const QRect& rect, bool active);
    // Hides the tabs of `first` to the last page; the active page, when hidden, gives way to the
    // last visible one before it.
    void hideTabsFrom(int first);
    void resetAnswers();
    void startWizard();
    void showAboutBox();
    void showSettings();

    // answers (wizard_window_answers.cpp)
    // The answers' controls tied to the core: each control's change goes to the core, and what the
    // core answers is shown.
    void bindAnswers();
    // Every answer as the core holds it, with what else the change asks of the window.
    void showAnswers(const AnswerUpdate& update);
    // The answers as the controls hold them now (what a project's keys put into them).
    Answers answersShown() const;
    void rebuildOrderKinds();
    void focusOnPage(QLineEdit* edit, int page);

    // summary and generation (wizard_window_summary.cpp)
    void showSummary();
    void generateFormula();

    // the source (wizard_window_source.cpp)
    void chooseSourceFile();
    void loadSource();
    // The refusal of a source calling the library: its notes, and no page after the first.
    void showRefusal(const std::vector<std::string>& notes);
    void clearEditors();

    // projects (wizard_window_project.cpp)
    enum class SaveOutcome { Saved, Cancelled, Failed };
    // Writes the project to `path`; a failed write shows the error box, and the project keeps
    // its file. true when every key was written.
    bool saveProject(const std::string& path);
    // Puts the answers a project at `path` keeps into the controls, quietly, and answers them.
    Answers readStoredAnswers(const std::string& path);
    // The question about a modified project (New and Open); false when the command must stop,
    // because the save the user asked for failed.
    bool askToSaveModified();
    // The project saved to its file, or through Save as when it has none.
    SaveOutcome saveCurrentProject();
    SaveOutcome saveProjectAs();
    void newProject();
    void openProject();
    void saveProjectToItsFile();
    void saveProjectUnderNewName() { saveProjectAs(); }
    void showProjectCaption();
    // saving and exporting the generated formula (wizard_window_save_afl.cpp)
    void saveFormula();
    void exportFormula();
    // The generated formula to a file chosen in a dialog started in `folder`, then the project
    // saved by itself, or the question about a project never saved.
    void saveGeneratedFormula(const QString& folder);
    void autoSaveProject();

    // The settings dialog's folders, as its fields hold them now.
    QString projectDir() const;
    QString aflDir() const;

    // The controls that show the answers, each with the answer it shows.
    template <class Control, class Answer>
    struct Bound {
        Control* control;
        Answer Answers::*answer;
    };

    Modules modules_;
    WizardCore core_;
    StepTexts stepTexts_;
    QDialog* aboutBox_ = nullptr;
    SettingsDialog* settings_ = nullptr;
    bool shown_ = false;
    // The answers are being shown: the controls' changes are the core's own.
    bool showingAnswers_ = false;
    std::vector<Bound<common::RadioGroup, ChoiceAnswer>> choices_;
    std::vector<Bound<QCheckBox, BoxAnswer>> boxes_;
    std::vector<Bound<QLineEdit, TextAnswer>> texts_;
    std::vector<Bound<QLineEdit, NumberAnswer>> numbers_;
    std::vector<Bound<QSpinBox, CountAnswer>> counts_;

    // main window
    QAction* startWizardAction = nullptr;
    QAction* newProjectAction = nullptr;
    QAction* openProjectAction = nullptr;
    QAction* saveProjectAction = nullptr;
    QAction* saveProjectAsAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* settingsAction = nullptr;
    QAction* aboutAction = nullptr;
    PageControl* stepTabs = nullptr;
    std::array<QWidget*, kStepCount> pagePanels_{};  // the pages' content panels, in page order
    QLabel* stepTitle = nullptr;
    QPlainTextEdit* stepHint = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* nextButton = nullptr;
    QTabWidget* editorTabs = nullptr;
    RichEdit* sourceEditor = nullptr;
    RichEdit* generatedEditor = nullptr;
    RichEdit* notesEditor = nullptr;

    // page 0
    QPushButton* loadSourceButton = nullptr;
    common::LabeledEdit* sourcePath = nullptr;
    QPushButton* chooseSourceButton = nullptr;
    QCheckBox* commentsBox = nullptr;
    // page 1
    common::RadioGroup* tickerChoice = nullptr;
    QLineEdit* tickerNameEdit = nullptr;
    common::RadioGroup* signalBarChoice = nullptr;
    QCheckBox* showSignalsBox = nullptr;
    common::RadioGroup* accountChoice = nullptr;
    QLineEdit* accountNameEdit = nullptr;
    QCheckBox* refreshBox = nullptr;
    QSpinBox* refreshSecondsSpin = nullptr;
    // page 2
    common::RadioGroup* intervalChoice = nullptr;
    QComboBox* standardIntervalList = nullptr;
    QSpinBox* intervalSecondsSpin = nullptr;
    QSpinBox* intervalTicksSpin = nullptr;
    QGroupBox* tradesFrame = nullptr;  // drawn around the two boxes below it
    QCheckBox* reverseBox = nullptr;
    QCheckBox* oneOrderPerBarBox = nullptr;
    // page 3
    common::RadioGroup* positionModeChoice = nullptr;
    common::RadioGroup* positionKindChoice = nullptr;
    QSpinBox* positionCountSpin = nullptr;
    QSpinBox* positionValueSpin = nullptr;
    // page 4
    common::RadioGroup* orderKindChoice = nullptr;
    common::RadioGroup* referenceChoice = nullptr;
    QLineEdit* otherPriceEdit = nullptr;
    QLineEdit* limitPriceEdit = nullptr;
    QLineEdit* deviationEdit = nullptr;
    QLineEdit* activationLimitEdit = nullptr;
    QCheckBox* activationBox = nullptr;
    common::RadioGroup* activationUnitChoice = nullptr;
    QCheckBox* pegBox = nullptr;
    // page 5
    QPushButton* generateButton = nullptr;
    QPushButton* saveFormulaButton = nullptr;
    QPushButton* exportButton = nullptr;
    QTreeWidget* summaryTree = nullptr;
};

}  // namespace zelvo::wizard::ui
