/*
 * A non-modal tool window whose memo mirrors InfoWindowModel. The model's listener reports whether
 * visibility, the lines or raising changed, and follow handles only that part. The menu's save
 * action writes the memo's current lines, user edits included, to a text file; its clear action
 * goes to the model. Closing the window tells the model it is hidden.
 */
#include "panel/ui/tfm_info.h"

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

TfmInfo::TfmInfo(InfoWindowModel& model, common::FileDialogs& dialogs, common::MessageBoxes& boxes, QWidget* parent)
    : QMainWindow(parent), model_(model), dialogs_(dialogs), boxes_(boxes) {
    setObjectName(QStringLiteral("fmInfo"));
    setWindowTitle(QString::fromUtf8(kInfoCaption));
    // a sizeable tool window on top of the panel's windows
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(memo);

    Zapisz1 = menuBar()->addAction(QStringLiteral("&Zapisz..."));
    Zapisz1->setObjectName(QStringLiteral("Zapisz1"));
    connect(Zapisz1, &QAction::triggered, this, [this] { Zapisz1Click(); });
    Wyczy1 = menuBar()->addAction(QStringLiteral("Wyczyść"));
    Wyczy1->setObjectName(QStringLiteral("Wyczy1"));
    connect(Wyczy1, &QAction::triggered, this, [this] { model_.Wyczy1Click(); });
    // The designed size is the client area, so the menu bar's height is added on top: 476 × (223 +
    // menu bar height).
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());

    // The memo shows the model's lines before the listener is set; the destructor clears the
    // listener again.
    follow(InfoWindowModel::Change::Lines);
    model_.setListener([this](InfoWindowModel::Change change) { follow(change); });
}

TfmInfo::~TfmInfo() { model_.setListener({}); }

std::vector<std::string> TfmInfo::memoLines() const {
    std::vector<std::string> lines;
    // an empty memo holds no line, not one empty line
    if (memo->document()->isEmpty()) return lines;
    // Each text block is one line, so text ending in a newline gives a last, empty line.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    return lines;
}

void TfmInfo::follow(InfoWindowModel::Change change) {
    switch (change) {
    case InfoWindowModel::Change::Visibility:
        if (model_.visible()) {
            showInFront(*this, placed_);
        } else {
            hide();
        }
        break;
    case InfoWindowModel::Change::Lines: {
        QStringList lines;
        for (const std::string& line : model_.lines()) lines.push_back(QString::fromStdString(line));
        // The memo is replaced whole, so any edit the user made in it is lost whenever the model's
        // lines change.
        memo->setPlainText(lines.join(QLatin1Char('\n')));
        break;
    }
    case InfoWindowModel::Change::Raised:
        // Raised acts only on a shown window; it never shows a hidden one.
        if (isVisible()) {
            raise();
            activateWindow();
        }
        break;
    }
}

void TfmInfo::Zapisz1Click() {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Save;
    request.filters = {QStringLiteral("Plik tekstowy (TXT) (*.txt)")};
    request.defaultSuffix = QStringLiteral("txt");
    request.owner = this;
    const std::optional<QString> path = dialogs_.choose(request);
    // A cancel saves nothing. Otherwise memoFileText builds the text from the memo's current
    // lines, and it replaces the file at the path encoded by QFile::encodeName.
    if (!path) return;
    // a failed write leaves the earlier file whole, and the user is told
    const platform::Outcome written =
        platform::replaceFileAtomically(QFile::encodeName(*path).toStdString(), memoFileText(memoLines()), std::nullopt);
    // On failure, a warning box with an OK button names the path and the error text.
    if (!written) {
        boxes_.show({QString::fromUtf8(kInfoCaption), QStringLiteral("Nie można zapisać pliku %1: %2").arg(*path, QString::fromStdString(written.error)),
                     common::BoxIcon::Warning, static_cast<unsigned>(common::BoxButton::Ok), false, this});
    }
}

void TfmInfo::closeEvent(QCloseEvent* event) {
    // The model is told first, so it holds the window as hidden while the close goes ahead.
    model_.hide();
    QMainWindow::closeEvent(event);
}

}  // namespace zelvo::panel
