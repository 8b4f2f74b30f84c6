// The source formula: choosing the file, loading it into "Oryginalny AFL", and the check that
// refuses a formula already calling the library.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "common/labeled_edit.h"
#include "platform/file_io.h"
#include "wizard/core/colouring.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/source_check.h"
#include "wizard/core/string_list.h"
#include "wizard/ui/control_state.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/tform1.h"

namespace zelvo::wizard::ui {

// Empties both document models and the three editor panes, so no text of an earlier source,
// generation or its notes stays on show beside a new path or a new load.
void TForm1::clearEditors() {
    source_.setText(std::string());
    generated_.setText(std::string());
    rEdit->clearLines();
    rGenAFL->clearLines();
    rUwagi->clearLines();
}

// Choosing a file only fills leAFL and enables Button7: nothing is read until Button7Click, and a
// cancelled dialog leaves the path, the editors and the state as they were.
void TForm1::Button11Click() {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Open;
    request.title = QStringLiteral("Otwórz skrypt AFL");
    request.folder = aflDir();
    request.filters = {QStringLiteral("Plik AFL (*afl)"), QStringLiteral("Plik tekstowy (*.txt)"),
                       QStringLiteral("Dowolny plik (*)")};
    request.owner = this;
    const std::optional<QString> chosen = modules_.dialogs.choose(request);
    if (!chosen) return;
    leAFL->setText(*chosen);
    Button7->setEnabled(true);
    setRed(*leAFL, false);
    clearEditors();
}

void TForm1::Button7Click() {
    if (leAFL->text().isEmpty()) return;
    // sourceLines is made to hold an empty text whether or not it held one before, so the code
    // after can dereference it.
    if (state_.sourceLines)
        state_.sourceLines->clear();
    else
        state_.sourceLines.emplace();
    clearEditors();

    // the file's text in the encoding it is written in, split at its line ends
    std::string bytes;
    const std::filesystem::path path(leAFL->text().toStdString());
    const bool read = platform::readWholeFile(path, bytes).ok;
    const SourceText source = decodeSource(bytes);
    // A file that cannot be read and a file with no lines both give an empty list and end in the
    // same warning, with the path marked red and the project's aflFile left as it was.
    const std::vector<std::string> lines = read ? splitLines(source.text) : std::vector<std::string>();
    if (lines.empty()) {
        modules_.boxes.show({QLatin1String(kProgramName), QStringLiteral("Uwaga! Nie został wczytany kod AFL"),
                             common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok), true, this});
        setRed(*leAFL, true);
        return;
    }
    *state_.sourceLines = joinLines(lines);
    state_.sourceEncoding = source.encoding;
    setRed(*leAFL, false);
    // The path reaches the project's record only after its text was read, so a failed load never
    // names the file it could not read.
    state_.projectData.aflFile = leAFL->text().toStdString();
    showSource();
    checkSource();
    // A refused source stops here; checkSource has already reset the project and hidden the later
    // pages.
    if (state_.sourceAccepted == 0) return;
    setModified();
    // The names typed so far are checked again, as the new source may be in another encoding.
    recheckNamesEncoding();
    if (!state_.projectData.projectFile.empty()) Zapisz1->setEnabled(true);
    lists_.buildRenameList(true);
    pcEdits->setCurrentIndex(0);
    btDalej->setEnabled(true);
}

void TForm1::showSource() {
    source_.setText(state_.sourceLines.value_or(std::string()));
    colourEditor(source_, lists_);
    rEdit->showDocument(source_);
}

void TForm1::checkSource() {
    if (wizard::checkSource(source_, lists_)) {
        state_.sourceAccepted = 1;
        return;
    }
    modules_.boxes.show({QLatin1String(kProgramName), QString::fromUtf8(kPluginCallsFound.data(),
                                                                         static_cast<qsizetype>(kPluginCallsFound.size())),
                         common::BoxIcon::None, static_cast<unsigned>(common::BoxButton::Ok), true, this});
    rUwagi->showLines(lists_.foundCalls());
    pcEdits->setCurrentIndex(2);
    // A refused source is dropped and the project reset; projectModified set to 0 lets
    // askToSaveModified go on without asking.
    if (state_.sourceLines) state_.sourceLines->clear();
    state_.resetProject();
    state_.sourceAccepted = 0;
    btDalej->setEnabled(false);
    hideTabsFrom(1);
    state_.projectModified = 0;
}

}  // namespace zelvo::wizard::ui
