// The file choosers: the Qt dialog shows what was asked and answers what the user chose or
// nothing on a cancel; the recording one answers from its queue and reports what it was not
// told to expect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "common/file_dialogs.h"
#include "testsupport/temp_dir.h"

using namespace zelvo::common;

namespace {

// Returns the first visible QFileDialog among the top-level widgets, or null while none is up.
QFileDialog* visibleDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// The user, once the dialog is up: looks at it, then picks `name` or cancels.
void whenShown(std::function<void(QFileDialog&)> user) {
    // The timer fires only once an event loop runs, which here is the one serving the open dialog.
    // The lambda then processes events for up to 20 s until the dialog is visible, then acts as
    // the user.
    QTimer::singleShot(0, [user] {
        (void)QTest::qWaitFor([] { return visibleDialog() != nullptr; }, 20000);
        if (QFileDialog* d = visibleDialog()) user(*d);
    });
}

TEST(QtFileDialogs, SaveShowsTitleFiltersAndSuffixAndAnswersTheChosenPath) {
    const QString folder = QString::fromStdString(zelvo::test::workDir().string());
    QtFileDialogs dialogs;
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = "Zapisz projekt";
    request.folder = folder;
    request.filters = {"Projekt (*.AFP)"};
    request.defaultSuffix = "afp";

    QString title, suffix;
    QStringList filters;
    QFileDialog::AcceptMode mode{};
    whenShown([&](QFileDialog& d) {
        title = d.windowTitle();
        filters = d.nameFilters();
        suffix = d.defaultSuffix();
        mode = d.acceptMode();
        // Chooses a name without a suffix. Accepting it makes the Qt dialog append the default
        // suffix, giving strategia.afp.
        d.selectFile(folder + "/strategia");
        // QFileDialog's accept() is protected. Calling through QDialog& reaches the public one,
        // which still dispatches virtually to the file dialog's override.
        static_cast<QDialog&>(d).accept();  // the user presses "Save"
    });
    const auto chosen = dialogs.choose(request);
    EXPECT_EQ(title, "Zapisz projekt");
    EXPECT_EQ(filters, QStringList{"Projekt (*.AFP)"});
    EXPECT_EQ(suffix, "afp");
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder + "/strategia.afp");
}

TEST(QtFileDialogs, ACancelledOpenAnswersNothing) {
    const auto path = zelvo::test::workDir() / "wzor.afl";
    // The file is created so that the preselected name refers to a file that exists.
    std::ofstream(path) << "Buy = 1;";
    QtFileDialogs dialogs;
    FileDialogRequest request;
    request.title = "Otwórz skrypt AFL";
    request.fileName = QString::fromStdString(path.string());
    QFileDialog::FileMode mode{};
    whenShown([&](QFileDialog& d) {
        mode = d.fileMode();
        d.reject();
    });
    EXPECT_FALSE(dialogs.choose(request));
    // The request leaves kind unset, and the dialog opens in ExistingFile mode.
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
}

TEST(RecordingFileDialogs, AnswersFromItsQueueAndReportsTheUnexpected) {
    RecordingFileDialogs dialogs;
    std::vector<QString> reported;
    dialogs.onUnexpected([&](const FileDialogRequest& r) { reported.push_back(r.title); });
    dialogs.answerNext(QString("/tmp/a.afl"));
    dialogs.answerNext(std::nullopt);

    FileDialogRequest request;
    request.title = "Otwórz skrypt AFL";
    EXPECT_EQ(dialogs.choose(request), QString("/tmp/a.afl"));
    EXPECT_FALSE(dialogs.choose(request));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(dialogs.allAnswered());
    request.title = "Zapisz skrypt AFL";
    // The queue is empty, so this request is reported through onUnexpected and answered with
    // nothing. All three requests are still recorded.
    EXPECT_FALSE(dialogs.choose(request));
    EXPECT_EQ(reported, std::vector<QString>{"Zapisz skrypt AFL"});
    EXPECT_EQ(dialogs.shown().size(), 3u);
}

// A suffix is added only when the last path segment has none. strategia.AFP and plan.txt keep
// their own suffixes, and the dot in "v1.2" does not count because it belongs to a folder.
TEST(RecordingFileDialogs, ASaveAnsweredWithoutASuffixGetsTheDefaultOneAsInTheQtDialog) {
    RecordingFileDialogs dialogs;
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.defaultSuffix = "afp";
    const struct {
        QString answer;
        QString chosen;
    } cases[] = {
        {"/home/jan/strategia", "/home/jan/strategia.afp"},
        {"/home/jan/strategia.afp", "/home/jan/strategia.afp"},
        {"/home/jan/strategia.AFP", "/home/jan/strategia.AFP"},
        {"/home/jan/v1.2/plan.txt", "/home/jan/v1.2/plan.txt"},
        {"/home/jan/v1.2/plan", "/home/jan/v1.2/plan.afp"},
    };
    for (const auto& c : cases) {
        dialogs.answerNext(c.answer);
        EXPECT_EQ(dialogs.choose(save), c.chosen);
    }
    // an open or a save without a default suffix answers the name as it is
    FileDialogRequest open;
    // The kind is left unset, as in the Qt open test, so the default suffix is ignored.
    open.defaultSuffix = "wav";
    dialogs.answerNext(QString("/home/jan/dzwiek"));
    EXPECT_EQ(dialogs.choose(open), QString("/home/jan/dzwiek"));
    save.defaultSuffix.clear();
    dialogs.answerNext(QString("/home/jan/strategia"));
    EXPECT_EQ(dialogs.choose(save), QString("/home/jan/strategia"));
}

}  // namespace
