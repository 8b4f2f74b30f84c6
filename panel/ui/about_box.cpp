/*
 * Builds the about box as a fixed-size, non-modal dialog with a picture painted in code and two
 * centred text labels, all placed at fixed coordinates. The picture is painted once, in the
 * constructor. showAbout hands the box and its placed_ flag to showInFront, so whether the box is
 * positioned again depends on that flag and not on the constructor.
 */
#include "panel/ui/about_box.h"

#include <QLabel>
#include <QPainter>

#include "panel/ui/drawn_icon.h"
#include "panel/ui/link_icons.h"
#include "panel/ui/window_placement.h"

namespace zelvo::panel {

namespace {

constexpr QSize kClientSize{298, 271};
constexpr QSize kPictureSize{63, 65};

// The program's picture: a chart with a rising price line over an order ticket.
QPixmap aboutPicture() {
    // The pixmap is 63 by 65, and the rounded frame at (1, 1, 61, 63) keeps its 1.5-wide pen
    // inside it: the right edge reaches 62 + 0.75 = 62.75, still under 63.
    QPixmap picture(kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(QColor(0x10, 0x30, 0x60), 1.5));
    p.setBrush(QColor(0x1F, 0x4E, 0xA8));
    p.drawRoundedRect(QRectF(1, 1, 61, 63), 8, 8);
    p.setPen(roundPen(QColor(0xFF, 0xFF, 0xFF, 0x60), 1));
    // Faint grid lines at y = 16, 28, 40 and 52: four lines, since the next step, 64, is past 52.
    for (int y = 16; y <= 52; y += 12) p.drawLine(QPointF(8, y), QPointF(55, y));
    p.setPen(roundPen(QColor(0xF5, 0xB8, 0x2E), 3));
    const QPointF line[] = {{9, 50}, {20, 36}, {30, 42}, {42, 24}, {54, 14}};
    p.drawPolyline(line, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0xB8, 0x3C));
    // The green dot is centred on the polyline's last point (54, 14), so it caps the end of the
    // price line.
    p.drawEllipse(QPointF(54, 14), 4, 4);
    return picture;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    // The object names are what the widget tests look up with child(), so renaming one breaks
    // those lookups.
    setObjectName(QStringLiteral("fmProgram"));
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    setWindowIcon(makeProgramIcon());
    setModal(false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kClientSize);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(aboutPicture());
    // Centred horizontally: (298 - 63) / 2 = 117 by integer division, so the picture spans x 117
    // to 179.
    image->setGeometry((kClientSize.width() - kPictureSize.width()) / 2, 40, kPictureSize.width(),
                       kPictureSize.height());

    const QFont textFont(QStringLiteral("Tahoma"), 9);
    auto* title = new QLabel(QString::fromUtf8(kAboutTitle), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setFont(textFont);
    title->setAlignment(Qt::AlignCenter);
    // Both labels leave 8 pixels on each side: 298 - 16 = 282 wide, centred text inside.
    title->setGeometry(8, 140, kClientSize.width() - 16, 20);
    auto* version = new QLabel(QString::fromUtf8(kAboutVersion), this);
    version->setObjectName(QStringLiteral("Label2"));
    version->setFont(textFont);
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(8, 170, kClientSize.width() - 16, 20);
}

void AboutBox::showAbout() { showInFront(*this, placed_); }

}  // namespace zelvo::panel
