// "Zapisz AFL" and "Eksportuj AFL do Amibrokera": the generated formula written to a file, where
// the user or the charting host finds it, and the project saved with it.
#include <QPushButton>

#include "platform/file_io.h"
#include "platform/registry.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/host_folder.h"
#include "wizard/ui/error_box.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/tform1.h"

namespace zelvo::wizard::ui {

void TForm1::btZapiszClick() { saveGeneratedFormula(aflDir()); }

void TForm1::btExportClick() {
    // read at each export: the host may have moved since the start
    const platform::Registry registry;
    saveGeneratedFormula(QString::fromStdString(hostFormulasFolder(readHostFolder(registry))));
}

void TForm1::saveGeneratedFormula(const QString& folder) {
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
    // the generator's own text, never the editor's: no colour, CR LF as generated, in the encoding
    // the source was read in; written beside the target and renamed over it, so the host never
    // finds half a formula
    const std::optional<std::string> bytes = encodeText(generated_.text(), state_.sourceEncoding);
    if (!bytes) {
        // the names typed are checked against the encoding, so this stays a last guard
        showErrorBox(modules_.boxes, QString::fromUtf8(kUnwritableCharacters.data(), qsizetype(kUnwritableCharacters.size())), this);
        return;
    }
    const platform::Outcome written = platform::replaceFileAtomically(chosen->toStdString(), *bytes, std::nullopt);
    if (!written) {
        showErrorBox(modules_.boxes, QString::fromStdString(written.error), this);
        return;
    }
    state_.generatedUnsaved = 0;
    autoSaveProject();
}

void TForm1::autoSaveProject() {
    const std::string& file = state_.projectData.projectFile;
    if (!file.empty()) {
        if (state_.autoSaved != 0) return;
        // a failed save has shown why; with no note the next save of this formula tries again
        if (!saveProject(file)) return;
        rUwagi->addLine(QString());
        rUwagi->addLine(QStringLiteral("Projekt został automatycznie zapisany!"));
        state_.autoSaved = 1;
        return;
    }
    const common::BoxButton answer = modules_.boxes.show(
        {QStringLiteral("Uwaga!"), QStringLiteral("Projekt nie został jeszcze zapisany !\r\nCzy chcesz go zapisać?"),
         common::BoxIcon::Question, common::BoxButton::Yes | common::BoxButton::No, true, this});
    if (answer == common::BoxButton::Yes) saveProjectAs();
}

}  // namespace zelvo::wizard::ui
