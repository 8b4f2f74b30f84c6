/*
 * Helpers for pictures drawn in code: drawnIcon gives the caller's function a painter on a square
 * transparent pixmap with antialiasing on, and roundPen makes a pen with round caps and joins.
 */
#include "panel/ui/drawn_icon.h"

#include <QPainter>

namespace zelvo::panel {

QPixmap drawnIcon(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

QPen roundPen(const QColor& colour, qreal width) {
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

}  // namespace zelvo::panel
