#pragma once
// Open, save and folder choosers behind a small interface, so a program's commands ask for a path
// and a test answers. Like every modal dialog they are shown only from menus and buttons.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zelvo::common {

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    // Where the dialog starts; empty: the dialog's own choice.
    QString folder;
    // A name proposed in the dialog (a path with a folder also starts the dialog there).
    QString fileName;
    // In Qt's form, "Plik AFL (*afl)"; the first one is chosen.
    QStringList filters;
    // Added to a name the user typed without a suffix, e.g. "afp".
    QString defaultSuffix;
    // Save: ask before an existing file is replaced.
    bool confirmOverwrite = true;
    QWidget* owner = nullptr;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path (a folder for FileDialogKind::Folder), or nothing when the user cancelled.
    virtual std::optional<QString> choose(const FileDialogRequest& request) = 0;
};

// QFileDialog, modal. Open takes only an existing file.
class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> choose(const FileDialogRequest& request) override;
};

// For tests: keeps every request and answers from a queue (nothing for a cancel). A dialog with
// no answer queued is cancelled and reported to the test. Like the Qt dialog, a save answered with
// a name that has no suffix gets the request's default suffix.
class RecordingFileDialogs final : public FileDialogs {
public:
    std::optional<QString> choose(const FileDialogRequest& request) override;

    void answerNext(std::optional<QString> path) { answers_.push_back(std::move(path)); }
    void onUnexpected(std::function<void(const FileDialogRequest&)> report) { unexpected_ = std::move(report); }
    const std::vector<FileDialogRequest>& shown() const { return shown_; }
    bool allAnswered() const { return answers_.empty(); }

private:
    std::vector<FileDialogRequest> shown_;
    std::vector<std::optional<QString>> answers_;
    std::function<void(const FileDialogRequest&)> unexpected_;
};

}  // namespace zelvo::common
