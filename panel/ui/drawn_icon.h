#pragma once
// The panel's small pictures are drawn in code: a transparent square painted with antialiasing,
// and pens with round ends.
#include <QColor>
#include <QPen>
#include <QPixmap>

#include <functional>

class QPainter;

namespace zelvo::panel {

QPixmap drawnIcon(int size, const std::function<void(QPainter&)>& draw);
QPen roundPen(const QColor& colour, qreal width);

}  // namespace zelvo::panel
