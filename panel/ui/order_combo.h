#pragma once
// The main window's order box: a list-only combo whose items (and the closed box's current item)
// are drawn by `drawOrderItem` from the order each item is bound to: the side's colour, the
// status's style and icon. Items carry the order's index in the panel's order list as their data.
#include <QComboBox>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

#include "panel/core/panel_order_list.h"
#include "protocol/zelvo_order.h"

namespace zelvo::panel {

// Paints one item: white, then (with an order) the status's icon at the top-left corner and the
// text 20 px right and 1 px down in the look's style and colour. An item without an order stays
// blank.
void drawOrderItem(QPainter& painter, const QRect& rect, const QString& text,
                      const protocol::zelvoOrder* order, const QFont& font, const std::vector<QPixmap>& icons);

class OrderCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 18;
    static constexpr int kVisibleItems = 10;

    OrderCombo(const PanelOrderList& orders, QWidget* parent = nullptr);

    // The order an item is bound to; nullptr for none.
    const protocol::zelvoOrder* orderAt(int item) const;
    const std::vector<QPixmap>& icons() const { return icons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PanelOrderList& orders_;
    std::vector<QPixmap> icons_;
};

// The items of the combo's list.
class OrderItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit OrderItemDelegate(OrderCombo& combo) : QStyledItemDelegate(&combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OrderCombo& combo_;
};

}  // namespace zelvo::panel
