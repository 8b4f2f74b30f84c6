/*
 * Draws the link-state pictures and the program icon. disc paints a filled, outlined disc in a
 * square of kLinkIconSize and then runs the caller's mark on the same painter. makeLinkIcons
 * returns five pictures in the numbered order of its comments. makeProgramIcon adds a 16-pixel and
 * a 32-pixel version of one drawing made on a 16-unit grid.
 */
#include "panel/ui/link_icons.h"

#include <QPainter>
#include <QPainterPath>

#include "panel/ui/drawn_icon.h"

namespace zelvo::panel {

namespace {

// A 13-unit disc inset 1.5 from the top left, so it spans 1.5 to 14.5 on each axis.
const QRectF kDisc(1.5, 1.5, 13, 13);

QPixmap disc(const QColor& edge, const QColor& fill, const std::function<void(QPainter&)>& mark) {
    // Capturing by reference works because drawnIcon runs the lambda before it returns.
    return drawnIcon(kLinkIconSize, [&](QPainter& p) {
        p.setPen(roundPen(edge, 1));
        p.setBrush(fill);
        p.drawEllipse(kDisc);
        mark(p);
    });
}

}  // namespace

std::vector<QPixmap> makeLinkIcons() {
    // The vector's order is the picture numbering given in the comments below, 0 to 4.
    return {
        // 0: on-line, a green disc with a white tick
        disc(QColor(0x00, 0x60, 0x00), QColor(0x2E, 0xB8, 0x3C),
             [](QPainter& p) {
                 p.setPen(roundPen(Qt::white, 2));
                 QPainterPath tick;
                 tick.moveTo(4.5, 8.5);
                 tick.lineTo(7, 11);
                 tick.lineTo(11.5, 5);
                 p.drawPath(tick);
             }),
        // 1: slow link, an amber disc with a clock hand
        disc(QColor(0x90, 0x60, 0x00), QColor(0xF5, 0xB8, 0x2E),
             [](QPainter& p) {
                 p.setPen(roundPen(Qt::black, 1.5));
                 p.drawLine(QPointF(8, 8), QPointF(8, 4));
                 p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
             }),
        // 2: error, a red disc with an exclamation mark
        disc(QColor(0x90, 0x00, 0x00), QColor(0xE0, 0x20, 0x20),
             [](QPainter& p) {
                 p.setPen(roundPen(Qt::white, 2));
                 p.drawLine(QPointF(8, 4), QPointF(8, 8.5));
                 p.drawPoint(QPointF(8, 11.5));
             }),
        // 3: connecting, a blue disc with a double arrow
        disc(QColor(0x1F, 0x4E, 0xA8), QColor(0x3C, 0x7D, 0xE6),
             [](QPainter& p) {
                 p.setPen(roundPen(Qt::white, 1.5));
                 p.drawLine(QPointF(4, 6), QPointF(12, 6));
                 p.drawLine(QPointF(10, 4), QPointF(12, 6));
                 p.drawLine(QPointF(4, 10), QPointF(12, 10));
                 p.drawLine(QPointF(4, 10), QPointF(6, 12));
             }),
        // 4: the blink picture, an empty grey ring
        drawnIcon(kLinkIconSize,
                  [](QPainter& p) {
                      p.setPen(roundPen(QColor(0xA0, 0xA0, 0xA0), 1));
                      p.setBrush(Qt::NoBrush);
                      p.drawEllipse(kDisc);
                  }),
    };
}

QIcon makeProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32}) {
        icon.addPixmap(drawnIcon(size, [size](QPainter& p) {
            // At 32 pixels the scale is 2, so the 16-unit drawing fills the pixmap, and pen widths
            // double with it.
            p.scale(size / 16.0, size / 16.0);
            // a rising price line on a dark square
            p.setPen(roundPen(QColor(0x10, 0x30, 0x60), 1));
            p.setBrush(QColor(0x1F, 0x4E, 0xA8));
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
            p.setPen(roundPen(QColor(0xF5, 0xB8, 0x2E), 1.6));
            const QPointF line[] = {{3, 12}, {6, 8}, {9, 10}, {13, 4}};
            p.drawPolyline(line, 4);
        }));
    }
    return icon;
}

}  // namespace zelvo::panel
