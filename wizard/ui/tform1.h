#pragma once
// The wizard's main window: six pages of questions beside a step title and hint, the source,
// generated formula and notes editors below, and the wizard's state. The page controls keep the
// answers; every answer runs its handler, from the user and from code alike, and the page
// validators decide which pages are complete and which tabs show.
#include <QMainWindow>

#include <array>
#include <functional>
#include <string>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "platform/clock.h"
#include "wizard/core/afl_document.h"
#include "wizard/core/afl_settings.h"
#include "wizard/core/program_info.h"
#include "wizard/core/read_settings.h"
#include "wizard/core/step_texts.h"
#include "wizard/core/wizard_lists.h"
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
class TfmSetup;

class TForm1 : public QMainWindow {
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

    explicit TForm1(Modules modules, QWidget* parent = nullptr);
    ~TForm1() override;

    // The about box "O p&rogramie" shows; the program creates it after this window.
    void setAboutBox(QDialog* fmInfo) { fmInfo_ = fmInfo; }
    // The settings dialog "&Ustawienia" shows, whose folders the project and source dialogs start
    // in; the program creates it before the about box and before the first show.
    void setSetupDialog(TfmSetup* fmSetup) { fmSetup_ = fmSetup; }

    const WizardState& state() const { return state_; }
    const AflSettings& aflSettings() const { return aflSettings_; }
    // What rEdit and rGenAFL show, as the generator reads and writes it.
    const AflDocument& sourceDocument() const { return source_; }
    const AflDocument& generatedDocument() const { return generated_; }

    struct TabColours {
        QColor background;
        QColor text;
    };
    // How pcTabDrawTab paints tab `index`.
    TabColours tabColours(int index, bool active) const;

signals:
    // The window closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // building (tform1.cpp, tform1_pages.cpp)
    void buildForm();
    void buildMenu();
    void buildStartPage();
    void buildGeneralPage();
    void buildSecurityPage();
    void buildPositionsPage();
    void buildOrdersPage();
    void buildEndPage();
    void connectHandlers();
    // `handler` runs, guarded, on every `signal` of `sender`.
    template <class Sender, class Signal>
    void on(Sender* sender, Signal signal, void (TForm1::*handler)());
    // The handler of a check box: a box that leaves the grayed state never returns to it by a click.
    void onCheck(QCheckBox* box, void (TForm1::*handler)());
    // Runs `command` and shows an error escaping it in the error box; the window stays open.
    void guarded(const std::function<void()>& command);

    // form and navigation (tform1.cpp)
    void FormShow();
    void startNewProject();
    void showStep(int page);
    void btDalejClick();
    void btWsteczClick();
    void pcTabChosen(int page);
    void pcTabChanging();
    void pcTabChange();
    // Makes `page` the active one, its tab visible; `handlers`: as the user's change does.
    void selectPage(int page, bool handlers);
    void pcTabDrawTab(QPainter& painter, int index, const QRect& rect, bool active);
    // Hides the tabs of `first` to the last page; the active page, when hidden, gives way to the
    // last visible one before it.
    void hideTabsFrom(int first);
    void setModified();
    void resetAnswers();
    void Uruchomwizarda1Click();
    void Oprogramie1Click();
    void focusOnPage(QWidget* control, int page);

    // answers (tform1_answers.cpp)
    // A ticker or an account given by name: missing, a text that would break out of the string
    // literal it is written into, or one with a character the source's encoding cannot hold.
    bool nameMissing(const QLineEdit* edit) const;
    // The names coloured again for the source just read, and page 1 checked when one changed.
    void recheckNamesEncoding();
    void rgTickerClick();
    void edNameChange();
    void rgAccountClick();
    void edAccountChange();
    void rgSignalsClick();
    void cbShowClick();
    void cbRefreshClick();
    int validateGeneral();
    void cbReverseClick();
    void cbOneSignalClick();
    void rgIntervalClick();
    int validateSecurity();
    void rgHowPositionClick();
    void rgPositionsClick();
    int validatePositions();
    void edLimAktChange(QLineEdit* edit);
    void rgOrdersClick();
    void rgDeviationClick();
    void cbLimAktMouseDown();
    void cbLimAktClick();
    void rgCentPktClick();
    void cbPEGClick();
    int validateOrders();
    bool numberValid(const QLineEdit* edit) const;

    // summary and generation (tform1_summary.cpp)
    void tbEndShow();
    ControlsSnapshot controlsSnapshot() const;
    void btGenerujClick();

    // the source (tform1_source.cpp)
    void Button11Click();
    void Button7Click();
    void checkSource();
    void clearEditors();
    // Shows sourceLines in rEdit, coloured.
    void showSource();

    // projects (tform1_project.cpp)
    enum class SaveOutcome { Saved, Cancelled, Failed };
    // Writes the project to `path`; a failed write shows the error box, and the project keeps
    // its file. true when every key was written.
    bool saveProject(const std::string& path);
    // 0 when loaded, -1 when `path` holds no project.
    int loadProject(const std::string& path);
    // The question about a modified project (New and Open); false when the command must stop,
    // because the save the user asked for failed.
    bool askToSaveModified();
    // The project saved to its file, or through Save as when it has none.
    SaveOutcome saveCurrentProject();
    SaveOutcome saveProjectAs();
    void Nowy1Click();
    void Otwrz1Click();
    void Zapisz1Click();
    void Zapiszjako1Click();
    void showProjectCaption();
    // saving and exporting the generated formula (tform1_save_afl.cpp)
    void btZapiszClick();
    void btExportClick();
    // The generated formula to a file chosen in a dialog started in `folder`, then the project
    // saved by itself, or the question about a project never saved.
    void saveGeneratedFormula(const QString& folder);
    void autoSaveProject();

    // The settings dialog's folders, as its fields hold them now.
    QString projectDir() const;
    QString aflDir() const;
    void Ustawienia1Click();

    Modules modules_;
    WizardState state_;
    AflSettings aflSettings_;
    WizardLists lists_;
    StepTexts stepTexts_;
    AflDocument source_;
    AflDocument generated_;
    QDialog* fmInfo_ = nullptr;
    TfmSetup* fmSetup_ = nullptr;
    bool shown_ = false;
    // The valid-number flags of the four number edits (-1 valid, 0 not), and the sign of
    // cbLimAkt's mark: negative when the mouse went down on it while it was grayed.
    std::array<int, 4> numberFlags_{};
    int limAktMark_ = 11;

    // main window
    QAction* Uruchomwizarda1 = nullptr;
    QAction* Nowy1 = nullptr;
    QAction* Otwrz1 = nullptr;
    QAction* Zapisz1 = nullptr;
    QAction* Zapiszjako1 = nullptr;
    QAction* Koniec1 = nullptr;
    QAction* Ustawienia1 = nullptr;
    QAction* Oprogramie1 = nullptr;
    PageControl* pcTab = nullptr;
    std::array<QWidget*, kStepCount> pages_{};  // the content panels Panel8, Panel4 … Panel9
    QLabel* Panel2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btWstecz = nullptr;
    QPushButton* btDalej = nullptr;
    QTabWidget* pcEdits = nullptr;
    RichEdit* rEdit = nullptr;
    RichEdit* rGenAFL = nullptr;
    RichEdit* rUwagi = nullptr;

    // page 0
    QPushButton* Button7 = nullptr;
    common::LabeledEdit* leAFL = nullptr;
    QPushButton* Button11 = nullptr;
    QCheckBox* cbComments = nullptr;
    // page 1
    common::RadioGroup* rgTicker = nullptr;
    QLineEdit* edName = nullptr;
    common::RadioGroup* rgSignals = nullptr;
    QCheckBox* cbShow = nullptr;
    common::RadioGroup* rgAccount = nullptr;
    QLineEdit* edAccount = nullptr;
    QCheckBox* cbRefresh = nullptr;
    QSpinBox* csRefresh = nullptr;
    // page 2
    common::RadioGroup* rgInterval = nullptr;
    QComboBox* cbIntSecs = nullptr;
    QSpinBox* csIntSecs = nullptr;
    QSpinBox* csIntTicks = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* cbReverse = nullptr;
    QCheckBox* cbOneSignal = nullptr;
    // page 3
    common::RadioGroup* rgHowPosition = nullptr;
    common::RadioGroup* rgPositions = nullptr;
    QSpinBox* csCount = nullptr;
    QSpinBox* csValue = nullptr;
    // page 4
    common::RadioGroup* rgOrders = nullptr;
    common::RadioGroup* rgDeviation = nullptr;
    QLineEdit* edOtherPrice = nullptr;
    QLineEdit* edValDev = nullptr;
    QLineEdit* edCentDev = nullptr;
    QLineEdit* edLimAkt = nullptr;
    QCheckBox* cbLimAkt = nullptr;
    common::RadioGroup* rgCentPkt = nullptr;
    QCheckBox* cbPEG = nullptr;
    // page 5
    QPushButton* btGeneruj = nullptr;
    QPushButton* btZapisz = nullptr;
    QPushButton* btExport = nullptr;
    QTreeWidget* tvSummary = nullptr;
};

}  // namespace zelvo::wizard::ui
