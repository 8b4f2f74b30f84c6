// The source formula: choosing the file, loading it into "Oryginalny AFL", and the refusal of a
// formula already calling the library.
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "common/labeled_edit.h"
#include "wizard/core/source_check.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::ui {

// Empties all three editors, so a newly chosen or newly loaded formula never sits beside the
// previous source, generated text or notes.
void WizardWindow::clearEditors() {
    sourceEditor->clearLines();
    generatedEditor->clearLines();
    notesEditor->clearLines();
}

void WizardWindow::chooseSourceFile() {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Open;
    request.title = QStringLiteral("Otwórz skrypt AFL");
    request.folder = aflDir();
    request.filters = {QStringLiteral("Plik AFL (*afl)"), QStringLiteral("Plik tekstowy (*.txt)"),
                       QStringLiteral("Dowolny plik (*)")};
    request.owner = this;
    const std::optional<QString> chosen = modules_.dialogs.choose(request);
    // A cancelled dialog leaves the path, the editors and the core's documents as they were.
    if (!chosen) return;
    sourcePath->setText(*chosen);
    loadSourceButton->setEnabled(true);
    setRed(*sourcePath, false);
    // Choosing a file drops what the core had loaded, and the editors follow, so nothing stays on
    // screen until Load runs.
    core_.clearDocuments();
    clearEditors();
}

void WizardWindow::loadSource() {
    if (sourcePath->text().isEmpty()) return;
    const SourceLoad load = core_.loadSource(sourcePath->text().toStdString());
    // The editors are cleared before the outcome is checked, so a failed read also leaves them
    // empty.
    clearEditors();
    if (load.outcome == SourceLoad::Outcome::unread) {
        modules_.boxes.show({QLatin1String(kProgramName), QStringLiteral("Uwaga! Nie został wczytany kod AFL"),
                             common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok), true, this});
        // The red path stays until the next file is chosen or a load succeeds.
        setRed(*sourcePath, true);
        return;
    }
    setRed(*sourcePath, false);
    sourceEditor->showDocument(core_.source());
    if (load.outcome == SourceLoad::Outcome::refused) {
        showRefusal(load.notes);
        return;
    }
    showAnswers(load.answers);
    // With no project file yet, Save stays as it was and only Save as can write the project.
    if (!core_.state().projectData.projectFile.empty()) saveProjectAction->setEnabled(true);
    editorTabs->setCurrentIndex(0);
    nextButton->setEnabled(true);
}

// Used by both a source load and a project open: the notes go to tab 2, Next is disabled and the
// tabs from 1 on are hidden.
void WizardWindow::showRefusal(const std::vector<std::string>& notes) {
    modules_.boxes.show({QLatin1String(kProgramName),
                         QString::fromUtf8(kPluginCallsFound.data(), static_cast<qsizetype>(kPluginCallsFound.size())),
                         common::BoxIcon::None, static_cast<unsigned>(common::BoxButton::Ok), true, this});
    notesEditor->showLines(notes);
    editorTabs->setCurrentIndex(2);
    nextButton->setEnabled(false);
    hideTabsFrom(1);
}

}  // namespace zelvo::wizard::ui
