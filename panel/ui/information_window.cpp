/*
 * A main window with a plain-text memo and a two-item menu bar, kept in step with
 * InformationWindowModel by follow. Visibility shows or hides the window, Lines replaces the whole
 * memo with the model's lines joined by newlines, and Raised brings the window to the front only
 * if it is already visible. The constructor runs follow once before it installs the listener, so
 * the memo starts with the model's lines. Saving reads memoLines, not the model, so edits the user
 * made in the memo are what reaches the file.
 */
#include "panel/ui/information_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "panel/ui/window_placement.h"
#include "platform/file_io.h"

namespace zelvo::panel {

namespace {
constexpr QSize kClientSize{476, 223};
}  // namespace

InformationWindow::InformationWindow(InformationWindowModel& model, common::FileDialogs& dialogs,
                                     common::MessageBoxes& boxes, QWidget* parent)
    : QMainWindow(parent), model_(model), dialogs_(dialogs), boxes_(boxes) {
    setObjectName(QStringLiteral("fmInfo"));
    setWindowTitle(QString::fromUtf8(kInformationCaption));
    // a sizeable tool window on top of the panel's windows
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    // No wrapping, so each text block stays one line, which memoLines relies on.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(memo);

    saveItem = menuBar()->addAction(QStringLiteral("&Zapisz..."));
    saveItem->setObjectName(QStringLiteral("Zapisz1"));
    connect(saveItem, &QAction::triggered, this, [this] { saveToFile(); });
    clearItem = menuBar()->addAction(QStringLiteral("Wyczyść"));
    clearItem->setObjectName(QStringLiteral("Wyczy1"));
    // Clear acts on the model, not on the memo directly.
    connect(clearItem, &QAction::triggered, this, [this] { model_.clearText(); });
    // The height adds the menu bar's height, so the memo's area keeps the designed 223.
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());

    follow(InformationWindowModel::Change::Lines);
    model_.setListener([this](InformationWindowModel::Change change) { follow(change); });
}

InformationWindow::~InformationWindow() { model_.setListener({}); }

std::vector<std::string> InformationWindow::memoLines() const {
    std::vector<std::string> lines;
    // an empty memo holds no line, not one empty line
    if (memo->document()->isEmpty()) return lines;
    // Each block is one line, because setPlainText splits the text at '\n'.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    return lines;
}

void InformationWindow::follow(InformationWindowModel::Change change) {
    switch (change) {
    case InformationWindowModel::Change::Visibility:
        if (model_.visible()) {
            showInFront(*this, placed_);
        } else {
            hide();
        }
        break;
    case InformationWindowModel::Change::Lines: {
        QStringList lines;
        for (const std::string& line : model_.lines()) lines.push_back(QString::fromStdString(line));
        // setPlainText replaces the whole memo, discarding any edits the user made since the last
        // change.
        memo->setPlainText(lines.join(QLatin1Char('\n')));
        break;
    }
    case InformationWindowModel::Change::Raised:
        // A Raised change on a hidden window does nothing.
        if (isVisible()) {
            raise();
            activateWindow();
        }
        break;
    }
}

void InformationWindow::saveToFile() {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Save;
    request.filters = {QStringLiteral("Plik tekstowy (TXT) (*.txt)")};
    request.defaultSuffix = QStringLiteral("txt");
    request.owner = this;
    const std::optional<QString> path = dialogs_.choose(request);
    // A cancelled dialog saves nothing and shows nothing.
    if (!path) return;
    // a failed write leaves the earlier file whole, and the user is told
    const platform::Outcome written =
        platform::replaceFileAtomically(QFile::encodeName(*path).toStdString(), memoFileText(memoLines()), std::nullopt);
    if (!written) {
        // The warning shows the chosen path and the error text, owned by this window, with a
        // single OK button.
        boxes_.show({QString::fromUtf8(kInformationCaption),
                     QStringLiteral("Nie można zapisać pliku %1: %2").arg(*path, QString::fromStdString(written.error)),
                     common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok), false, this});
    }
}

void InformationWindow::closeEvent(QCloseEvent* event) {
    model_.hide();
    QMainWindow::closeEvent(event);
}

}  // namespace zelvo::panel
