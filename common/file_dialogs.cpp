/*
 * Configures a QFileDialog from a request or, for tests, answers the request from a queue.
 * QtFileDialogs::choose maps the kind to accept and file modes, then applies filters, suffix and
 * proposed name, and answers the first selected path of an accepted dialog.
 * RecordingFileDialogs::choose appends every request to shown_ before it answers, takes the front
 * queued answer, and adds the default suffix to a suffix-less save answer as the Qt dialog does.
 */
#include "common/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zelvo::common {

std::optional<QString> QtFileDialogs::choose(const FileDialogRequest& request) {
    QFileDialog dialog(request.owner, request.title, request.folder);
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is the inverse of confirmOverwrite, so the default true keeps Qt's replace
        // prompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        break;
    case FileDialogKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!request.filters.isEmpty()) dialog.setNameFilters(request.filters);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // A rejected dialog, or an accepted one with no selection, reads as a cancel.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

std::optional<QString> RecordingFileDialogs::choose(const FileDialogRequest& request) {
    shown_.push_back(request);
    // An empty queue still leaves the request recorded; it is reported, then cancelled.
    if (answers_.empty()) {
        if (unexpected_) unexpected_(request);
        return std::nullopt;
    }
    const bool cancelled = !answers_.front().has_value();
    QString path = answers_.front().value_or(QString());
    answers_.erase(answers_.begin());
    if (cancelled) return std::nullopt;
    // Example: defaultSuffix "afp" turns the answer "/tmp/plan" into "/tmp/plan.afp";
    // "/tmp/plan.txt" stays as it is.
    if (request.kind == FileDialogKind::Save && !request.defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + request.defaultSuffix;
    return path;
}

}  // namespace zelvo::common
