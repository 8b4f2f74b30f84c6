// Projects: every answer, the source's path and the pages' flags kept in one INI file, the
// commands New, Open, Save and Save as, and the question about a modified project.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>
#include <filesystem>

#include "common/labeled_edit.h"
#include "common/radio_group.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/sys_error.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/project_file.h"
#include "wizard/core/string_list.h"
#include "wizard/ui/error_box.h"
#include "wizard/ui/page_control.h"
#include "wizard/ui/rich_edit.h"
#include "wizard/ui/tform1.h"

namespace zelvo::wizard::ui {

namespace {

// The pages whose controls a project keeps: Panel8, Panel4, Panel5, Panel6 and Panel7.
constexpr int kKeptPages = 5;

// The source a project names, as Open reads it: its lines in the encoding it is written in;
// nothing with `error` set when it cannot be read.
std::optional<SourceText> readSource(const std::string& path, std::string& error) {
    std::string bytes;
    const platform::Outcome read = platform::readWholeFile(path, bytes);
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    SourceText source = decodeSource(bytes);
    source.text = joinLines(splitLines(source.text));
    return source;
}

}  // namespace

bool TForm1::saveProject(const std::string& path) {
    common::ControlStateStore& controlStates = modules_.controlStates;
    controlStates.iniFile = path;
    platform::IniFile file = controlStates.file();
    const std::string_view section = kProjectSection;
    // the first write that fails ends the save: the project keeps its file and stays modified
    const platform::Outcome header = writeProjectHeader(file, section, state_.projectData);
    bool written = header.ok;
    std::string error = header.error;
    for (int page = 0; written && page < kKeptPages; ++page) {
        written = controlStates.save(*pages_[page], 0, section);
        error = controlStates.lastErrorText();
    }
    if (written) {
        const platform::Outcome flags = writePageFlags(file, section, state_.pageComplete);
        written = flags.ok;
        error = flags.error;
    }
    controlStates.iniFile.clear();
    if (!written) {
        showErrorBox(modules_.boxes, QString::fromStdString(error), this);
        return false;
    }
    state_.projectData.projectFile = path;
    return true;
}

int TForm1::loadProject(const std::string& path) {
    common::ControlStateStore& controlStates = modules_.controlStates;
    controlStates.iniFile = path;
    const platform::IniFile file = controlStates.file();
    const std::string_view section = kProjectSection;
    if (!isProjectFile(file, section)) {
        controlStates.iniFile.clear();
        return -1;
    }
    state_.projectData.projectFile = path;
    readProjectHeader(file, section, state_.projectData);
    for (int page = 0; page < kKeptPages; ++page) controlStates.load(*pages_[page], 0, section);
    // rgOrders comes before cbPEG: a PEG box loaded into another state than this run's replaced
    // the order kinds and cleared the stored one, which now fits the loaded items
    if (rgOrders->itemIndex() < 0) rgOrders->setItemIndex(file.readInt(section, rgOrders->objectName().toStdString(), 0));
    readPageFlags(file, section, state_.pageComplete);
    controlStates.iniFile.clear();
    return 0;
}

bool TForm1::askToSaveModified() {
    if (state_.projectModified == 0) return true;
    const common::BoxButton answer = modules_.boxes.show(
        {QStringLiteral("Uwaga!"), QStringLiteral("Projekt został zmieniony !\r\nCzy chcesz go zapisać?"),
         common::BoxIcon::Question, common::BoxButton::Yes | common::BoxButton::No, true, this});
    // a cancelled Save as lets the command go on, as No does
    return answer != common::BoxButton::Yes || saveCurrentProject() != SaveOutcome::Failed;
}

TForm1::SaveOutcome TForm1::saveCurrentProject() {
    const std::string& file = state_.projectData.projectFile;
    if (file.empty()) return saveProjectAs();
    return saveProject(file) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

void TForm1::showProjectCaption() {
    setWindowTitle(QLatin1String(kProgramName) + QStringLiteral(" [") +
                   QString::fromStdString(state_.projectData.projectFile) + QStringLiteral("]"));
}

void TForm1::Nowy1Click() {
    if (!askToSaveModified()) return;
    startNewProject();
}

void TForm1::Otwrz1Click() {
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
    // a file of another kind changes nothing: the answers and the project's file stay as they
    // were, so a later save cannot write the reset answers over the project
    if (!isProjectFile(platform::IniFile(path), kProjectSection)) return;

    lists_.buildRenameList(true);
    rUwagi->clearLines();
    generated_.setText(std::string());
    rGenAFL->clearLines();
    resetAnswers();
    if (loadProject(path) != 0) return;

    leAFL->setText(QString::fromStdString(state_.projectData.aflFile));
    if (state_.sourceLines)
        state_.sourceLines->clear();
    else
        state_.sourceLines.emplace();
    SourceText source;
    if (!state_.projectData.aflFile.empty()) {
        std::string error;
        std::optional<SourceText> read = readSource(state_.projectData.aflFile, error);
        if (!read) {
            // the record and the answers stay loaded, the editor shows what it showed
            showErrorBox(modules_.boxes, QString::fromStdString(error), this);
            return;
        }
        source = std::move(*read);
    }
    *state_.sourceLines = std::move(source.text);
    state_.sourceEncoding = source.encoding;
    showSource();
    checkSource();
    if (state_.sourceAccepted == 0) return;
    pcEdits->setCurrentIndex(0);

    // the answers loaded before the source was read: a name may not fit the source's encoding
    const WizardState::PageFlags stored = state_.pageComplete;
    recheckNamesEncoding();
    // the handlers of the pages stored as complete rebuild what is enabled and what is red, and
    // their validators tell which pages the answers really complete
    if (stored[1] != 0) {
        rgTickerClick();
        rgAccountClick();
        rgSignalsClick();
        cbShowClick();
    }
    if (stored[2] != 0) {
        cbReverseClick();
        cbOneSignalClick();
        rgIntervalClick();
    }
    if (stored[3] != 0) {
        rgHowPositionClick();
        rgPositionsClick();
    }
    if (stored[4] != 0) {
        rgOrdersClick();
        rgDeviationClick();
        rgCentPktClick();
        cbLimAktClick();
    }
    // the last page complete with every page before it: a page is reached only through them
    int last = kStartPage;
    while (last < kSummaryPage && state_.pageComplete[last] != 0 && state_.pageComplete[last + 1] != 0) ++last;
    {
        const QSignalBlocker quiet(pcTab);
        for (int page = 1; page <= kSummaryPage; ++page) {
            pcTab->setTabVisible(page, page <= last);
            if (page <= last) showStep(page);
        }
    }
    btWstecz->setEnabled(state_.pageComplete[1] != 0);
    showProjectCaption();
    Zapisz1->setEnabled(true);
    state_.projectModified = 0;
    state_.generatedUnsaved = 0;
    selectPage(last, false);
    if (last == kStartPage) {
        // page 0 leads on as after loading its source, with its own title and hint
        showStep(kStartPage);
        btDalej->setEnabled(!state_.sourceLines->empty());
    } else {
        // the page is complete, so Next leads on, as far as there is a page after it
        btDalej->setEnabled(last < kSummaryPage);
    }
}

TForm1::SaveOutcome TForm1::saveProjectAs() {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Save;
    request.title = QStringLiteral("Zapisz projekt");
    if (!state_.projectData.projectFile.empty())
        request.fileName = QString::fromStdString(state_.projectData.projectFile);
    else
        request.folder = projectDir();
    request.filters = {QStringLiteral("Projekt (*.AFP)")};
    request.defaultSuffix = QStringLiteral("afp");
    request.confirmOverwrite = true;
    request.owner = this;
    const std::optional<QString> chosen = modules_.dialogs.choose(request);
    if (!chosen) return SaveOutcome::Cancelled;
    if (!saveProject(chosen->toStdString())) return SaveOutcome::Failed;
    state_.projectModified = 0;
    showProjectCaption();
    return SaveOutcome::Saved;
}

void TForm1::Zapiszjako1Click() { saveProjectAs(); }

void TForm1::Zapisz1Click() {
    // with no file nothing is written, so the project stays modified
    if (state_.projectData.projectFile.empty()) return;
    if (saveProject(state_.projectData.projectFile)) state_.projectModified = 0;
}

}  // namespace zelvo::wizard::ui
