/*
 * Builds the order icons as a vector of six pixmaps, each painted by one lambda through drawnIcon
 * at kOrderIconSize. A pixmap's place in the vector is the icon number that an order's look
 * selects, so the entries must keep their order.
 */
#include "panel/ui/order_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

#include "panel/ui/drawn_icon.h"

namespace zelvo::panel {

namespace {

// Short helpers, so that each entry supplies only its drawing.
QPixmap drawn(const std::function<void(QPainter&)>& draw) { return drawnIcon(kOrderIconSize, draw); }
QPen pen(const QColor& colour, qreal width) { return roundPen(colour, width); }

}  // namespace

std::vector<QPixmap> makeOrderIcons() {
    // An 11 px disc centred at (8, 8) with its edges on half pixels, so a 1 px outline covers
    // whole pixels.
    const QRectF disc(2.5, 2.5, 11, 11);
    return {
        // 0: in the market, a blue disc
        drawn([&](QPainter& p) {
            p.setPen(pen(QColor(0x1F, 0x4E, 0xA8), 1));
            p.setBrush(QColor(0x3C, 0x7D, 0xE6));
            p.drawEllipse(disc);
        }),
        // 1: cancelled, a grey cross
        drawn([](QPainter& p) {
            p.setPen(pen(QColor(0x70, 0x70, 0x70), 2.5));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        }),
        // 2: executed, a green tick
        drawn([](QPainter& p) {
            p.setPen(pen(QColor(0x00, 0x80, 0x00), 2.5));
            QPainterPath tick;
            tick.moveTo(3, 8.5);
            tick.lineTo(6.5, 12);
            tick.lineTo(13, 4);
            p.drawPath(tick);
        }),
        // 3: another state, an amber diamond
        drawn([](QPainter& p) {
            p.setPen(pen(QColor(0xA0, 0x6A, 0x00), 1));
            p.setBrush(QColor(0xF5, 0xB8, 0x2E));
            const QPointF corners[] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
            p.drawPolygon(corners, 4);
        }),
        // 4: rejected, a red no-entry sign
        drawn([&](QPainter& p) {
            p.setPen(pen(QColor(0xA0, 0x00, 0x00), 1));
            p.setBrush(QColor(0xE0, 0x20, 0x20));
            p.drawEllipse(disc);
            // The white bar uses a new pen and is drawn after the disc, so it lies on top of it.
            p.setPen(pen(Qt::white, 2.5));
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
        }),
        // 5: archived, a grey box
        drawn([](QPainter& p) {
            p.setPen(pen(QColor(0x60, 0x60, 0x60), 1));
            p.setBrush(QColor(0xB0, 0xB0, 0xB0));
            p.drawRect(QRectF(2.5, 5.5, 11, 8));
            // The lid is drawn after the box and overlaps its top edge, so it covers it.
            p.drawRect(QRectF(1.5, 2.5, 13, 3));
        }),
    };
}

}  // namespace zelvo::panel
