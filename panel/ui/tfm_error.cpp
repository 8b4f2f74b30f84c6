/*
 * A fixed-size, non-modal, stay-on-top alert dialog that mirrors AlertWindowModel: its text and
 * visibility follow the model through a listener set in the constructor and removed in the
 * destructor. Every way the user closes it (OK, the close button or done) tells the model to hide.
 */
#include "panel/ui/tfm_error.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "panel/ui/window_placement.h"

namespace zelvo::panel {

namespace {

// The dialog's fixed size; the orange panel, the labels and the OK button are placed by hand
// inside it.
constexpr QSize kClientSize{298, 213};
const QColor kOrange(0xFF, 0x80, 0x40);

QFont boldLabelFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(19);
    font.setBold(true);
    return font;
}

}  // namespace

TfmError::TfmError(AlertWindowModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("fmError"));
    setWindowTitle(QString::fromUtf8(kAlertCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(kClientSize);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(8, 8, 281, 161);
    panel->setAutoFillBackground(true);
    QPalette orange = panel->palette();
    orange.setColor(QPalette::Window, kOrange);
    panel->setPalette(orange);

    auto* heading = new QLabel(QString::fromUtf8(kAlertCaption), panel);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setFont(boldLabelFont());
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(8, 16, 265, 28);

    info = new QLabel(panel);
    info->setObjectName(QStringLiteral("info"));
    info->setFont(boldLabelFont());
    info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    info->setWordWrap(true);
    info->setGeometry(8, 64, 265, 88);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setGeometry(111, 180, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // follow runs once before the listener is set, so the window starts with the model's current
    // text and visibility.
    follow();
    model_.setListener([this] { follow(); });
}

// Clearing the listener stops the model from calling follow on a destroyed window.
TfmError::~TfmError() { model_.setListener({}); }

void TfmError::follow() {
    info->setText(QString::fromStdString(model_.text()));
    if (model_.visible()) {
        showInFront(*this, placed_);
    } else if (isVisible()) {
        // Calls QDialog::done rather than this class's own done, so hiding at the model's request
        // does not call model_.hide back.
        QDialog::done(QDialog::Accepted);
    }
}

void TfmError::done(int result) {
    model_.hide();
    QDialog::done(result);
}

// The title bar's close button comes here rather than through done, so the model is told to hide
// here as well.
void TfmError::closeEvent(QCloseEvent* event) {
    model_.hide();
    QDialog::closeEvent(event);
}

}  // namespace zelvo::panel
