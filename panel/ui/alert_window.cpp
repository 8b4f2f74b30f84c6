/*
 * Keeps a fixed-size, always-on-top alert dialog in step with AlertWindowModel. follow copies the
 * model's text into the label and then shows the dialog or dismisses it to match the model's
 * visible flag. The constructor runs follow before it installs the listener, so a model that is
 * already visible shows the dialog at once. OK, Escape and the close box go through done or
 * closeEvent, and both tell the model with hide().
 */
#include "panel/ui/alert_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "panel/ui/window_placement.h"

namespace zelvo::panel {

namespace {

constexpr QSize kClientSize{298, 213};
// The panel's orange background, set as the frame's window colour with background filling on.
const QColor kOrange(0xFF, 0x80, 0x40);

QFont boldLabelFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(19);
    font.setBold(true);
    return font;
}

}  // namespace

AlertWindow::AlertWindow(AlertWindowModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("fmError"));
    setWindowTitle(QString::fromUtf8(kAlertCaption));
    // A title with only a close button; no minimise or maximise buttons.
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

    textLabel = new QLabel(panel);
    textLabel->setObjectName(QStringLiteral("info"));
    textLabel->setFont(boldLabelFont());
    textLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    textLabel->setWordWrap(true);
    // The alert text wraps inside a 265 by 88 area below the heading.
    textLabel->setGeometry(8, 64, 265, 88);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    okButton->setGeometry(111, 180, 75, 25);
    // OK accepts, which passes through the done override and so hides the model too.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    follow();
    model_.setListener([this] { follow(); });
}

AlertWindow::~AlertWindow() { model_.setListener({}); }

void AlertWindow::follow() {
    textLabel->setText(QString::fromStdString(model_.text()));
    if (model_.visible()) {
        showInFront(*this, placed_);
    } else if (isVisible()) {
        // Calls the base done rather than the override, so a dismissal the model asked for doesn't
        // call model_.hide() again.
        QDialog::done(QDialog::Accepted);
    }
}

void AlertWindow::done(int result) {
    // The model is told first, then the dialog closes.
    model_.hide();
    QDialog::done(result);
}

void AlertWindow::closeEvent(QCloseEvent* event) {
    model_.hide();
    QDialog::closeEvent(event);
}

}  // namespace zelvo::panel
