// "Zapisz AFL" and "Eksportuj AFL do Amibrokera": the generated formula written to a file, where
// the user or the charting host finds it, and the project saved with it.
#include "platform/registry.h"
#include "wizard/core/host_folder.h"
#include "wizard/ui/error_box.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::ui {

void WizardWindow::saveFormula() { saveGeneratedFormula(aflDir()); }

void WizardWindow::exportFormula() {
    // read at each export: the host may have moved since the start
    const platform::Registry registry;
    saveGeneratedFormula(QString::fromStdString(hostFormulasFolder(readHostFolder(registry))));
}

void WizardWindow::saveGeneratedFormula(const QString& folder) {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Save;
    request.title = QStringLiteral("Zapisz skrypt AFL");
    request.folder = folder;
    request.filters = {QStringLiteral("Skrypt AFL (*.afl)"), QStringLiteral("Plik tekstowy (*.txt)")};
    request.defaultSuffix = QStringLiteral("afl");
    request.confirmOverwrite = true;
    request.owner = this;
    const std::optional<QString> chosen = modules_.dialogs.choose(request);
    if (!chosen) return;
    const platform::Outcome written = core_.writeGeneratedFormula(chosen->toStdString());
    if (!written) {
        showErrorBox(modules_.boxes, QString::fromStdString(written.error), this);
        return;
    }
    autoSaveProject();
}

void WizardWindow::autoSaveProject() {
    const std::string& file = core_.state().projectData.projectFile;
    if (!file.empty()) {
        if (core_.state().autoSaved != 0) return;
        // a failed save has shown why; with no note the next save of this formula tries again
        if (!saveProject(file)) return;
        notesEditor->addLine(QString());
        notesEditor->addLine(QStringLiteral("Projekt został automatycznie zapisany!"));
        core_.markAutoSaved();
        return;
    }
    const common::BoxButton answer = modules_.boxes.show(
        {QStringLiteral("Uwaga!"), QStringLiteral("Projekt nie został jeszcze zapisany !\r\nCzy chcesz go zapisać?"),
         common::BoxIcon::Question, common::BoxButton::Yes | common::BoxButton::No, true, this});
    if (answer == common::BoxButton::Yes) saveProjectAs();
}

}  // namespace zelvo::wizard::ui
