// Projects: the commands New, Open, Save and Save as, the question about a modified project, and
// the answers' keys of a project file, which the control-state store reads and writes.
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include "common/labeled_edit.h"
#include "wizard/core/project_file.h"
#include "wizard/ui/error_box.h"
#include "wizard/ui/page_control.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::ui {

namespace {

// The pages whose controls a project keeps: Panel8, Panel4, Panel5, Panel6 and Panel7.
constexpr int kKeptPages = 5;

}  // namespace

bool WizardWindow::saveProject(const std::string& path) {
    common::ControlStateStore& controlStates = modules_.controlStates;
    const platform::Outcome written = core_.saveProject(path, [&] {
        controlStates.iniFile = path;
        // the first page that fails ends the save: the project keeps its file and stays modified
        for (int page = 0; page < kKeptPages; ++page)
            if (!controlStates.save(*pagePanels_[page], 0, kProjectSection))
                return platform::Outcome::failure(controlStates.lastErrorText());
        return platform::Outcome{};
    });
    controlStates.iniFile.clear();
    if (!written) {
        showErrorBox(modules_.boxes, QString::fromStdString(written.error), this);
        return false;
    }
    return true;
}

Answers WizardWindow::readStoredAnswers(const std::string& path) {
    common::ControlStateStore& controlStates = modules_.controlStates;
    controlStates.iniFile = path;
    {
        // the core puts the answers in one by one; the controls only hold them for it to read
        const QScopedValueRollback<bool> quiet(showingAnswers_, true);
        for (int page = 0; page < kKeptPages; ++page) controlStates.load(*pagePanels_[page], 0, kProjectSection);
    }
    controlStates.iniFile.clear();
    return answersShown();
}

bool WizardWindow::askToSaveModified() {
    if (core_.state().projectModified == 0) return true;
    const common::BoxButton answer = modules_.boxes.show(
        {QStringLiteral("Uwaga!"), QStringLiteral("Projekt został zmieniony !\r\nCzy chcesz go zapisać?"),
         common::BoxIcon::Question, common::BoxButton::Yes | common::BoxButton::No, true, this});
    // a cancelled Save as lets the command go on, as No does
    return answer != common::BoxButton::Yes || saveCurrentProject() != SaveOutcome::Failed;
}

WizardWindow::SaveOutcome WizardWindow::saveCurrentProject() {
    const std::string& file = core_.state().projectData.projectFile;
    if (file.empty()) return saveProjectAs();
    return saveProject(file) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

void WizardWindow::showProjectCaption() {
    setWindowTitle(QLatin1String(kProgramName) + QStringLiteral(" [") +
                   QString::fromStdString(core_.state().projectData.projectFile) + QStringLiteral("]"));
}

void WizardWindow::newProject() {
    if (!askToSaveModified()) return;
    startNewProject();
}

void WizardWindow::openProject() {
    if (!askToSaveModified()) return;
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Open;
    request.title = QStringLiteral("Otwórz projekt");
    request.folder = projectDir();
    request.filters = {QStringLiteral("Projekt (*afp)")};
    request.owner = this;
    const std::optional<QString> chosen = modules_.dialogs.choose(request);
    if (!chosen) return;
    const std::string path = chosen->toStdString();
    const ProjectOpen open = core_.openProject(path, [&] { return readStoredAnswers(path); });
    if (open.outcome == ProjectOpen::Outcome::notAProject) return;

    notesEditor->clearLines();
    generatedEditor->clearLines();
    showAnswers(open.answers);
    sourcePath->setText(QString::fromStdString(core_.state().projectData.aflFile));
    if (open.outcome == ProjectOpen::Outcome::sourceUnread) {
        // the editor shows what it showed
        showErrorBox(modules_.boxes, QString::fromStdString(open.error), this);
        return;
    }
    sourceEditor->showDocument(core_.source());
    if (open.outcome == ProjectOpen::Outcome::refused) {
        showRefusal(open.notes);
        return;
    }
    editorTabs->setCurrentIndex(0);

    // the pages up to the last one the answers complete, that page showing
    const int last = open.lastPage;
    {
        const QSignalBlocker quiet(stepTabs);
        for (int page = 1; page <= kSummaryPage; ++page) stepTabs->setTabVisible(page, page <= last);
    }
    showStep(last);
    backButton->setEnabled(core_.state().pageComplete[1] != 0);
    showProjectCaption();
    saveProjectAction->setEnabled(true);
    selectPage(last, false);
    // page 0 leads on as after loading its source; a complete page as far as there is one after it
    if (last == kStartPage)
        nextButton->setEnabled(!core_.state().sourceLines->empty());
    else
        nextButton->setEnabled(last < kSummaryPage);
}

WizardWindow::SaveOutcome WizardWindow::saveProjectAs() {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Save;
    request.title = QStringLiteral("Zapisz projekt");
    const std::string& file = core_.state().projectData.projectFile;
    if (!file.empty())
        request.fileName = QString::fromStdString(file);
    else
        request.folder = projectDir();
    request.filters = {QStringLiteral("Projekt (*.AFP)")};
    request.defaultSuffix = QStringLiteral("afp");
    request.confirmOverwrite = true;
    request.owner = this;
    const std::optional<QString> chosen = modules_.dialogs.choose(request);
    if (!chosen) return SaveOutcome::Cancelled;
    if (!saveProject(chosen->toStdString())) return SaveOutcome::Failed;
    core_.markSaved();
    showProjectCaption();
    return SaveOutcome::Saved;
}

void WizardWindow::saveProjectToItsFile() {
    // with no file nothing is written, so the project stays modified
    const std::string& file = core_.state().projectData.projectFile;
    if (file.empty()) return;
    if (saveProject(file)) core_.markSaved();
}

}  // namespace zelvo::wizard::ui
