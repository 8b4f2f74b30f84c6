/*
 * Draws the order box. The closed box and each row of its drop-down list both go through
 * drawOrderItem, which turns the bound order into an OrderLook and paints its icon and text.
 * orderAt finds an item's order by reading the item's data as an index into the shared
 * PanelOrderList, so that list must outlive the combo. The delegate asks the combo for text,
 * order, font and icons, and is parented to it.
 */
#include "panel/ui/order_combo.h"

#include <QListView>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "panel/core/order_look.h"
#include "panel/ui/order_icons.h"

namespace zelvo::panel {

namespace {

// Text offsets inside an item's rect: 20 px leaves room for the 16 px icon drawn at the top-left
// corner.
constexpr int kTextLeft = 20;
constexpr int kTextTop = 1;

// QColor::fromRgb ignores the alpha byte, so every look's colour is drawn opaque.
QColor colourOf(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

}  // namespace

void drawOrderItem(QPainter& painter, const QRect& rect, const QString& text, const protocol::zelvoOrder* order,
                      const QFont& font, const std::vector<QPixmap>& icons) {
    // save and restore keep the styled font and pen from leaking into the painter that paintEvent
    // or the list view passes in.
    painter.save();
    painter.fillRect(rect, Qt::white);
    if (order != nullptr) {
        const OrderLook look = orderLook(*order);
        QFont styled = font;
        styled.setBold(look.style == FontStyle::Bold);
        styled.setItalic(look.style == FontStyle::Italic);
        // A negative or too large icon number draws no icon, but the text is still drawn.
        if (look.icon >= 0 && static_cast<std::size_t>(look.icon) < icons.size())
            painter.drawPixmap(rect.topLeft(), icons[static_cast<std::size_t>(look.icon)]);
        painter.setFont(styled);
        painter.setPen(colourOf(look.colour));
        painter.drawText(rect.adjusted(kTextLeft, kTextTop, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         text);
    }
    painter.restore();
}

OrderCombo::OrderCombo(const PanelOrderList& orders, QWidget* parent)
    : QComboBox(parent), orders_(orders), icons_(makeOrderIcons()) {
    setEditable(false);
    setMaxVisibleItems(kVisibleItems);
    // QComboBox does not own its delegate; the delegate's parent, this combo, deletes it.
    setItemDelegate(new OrderItemDelegate(*this));
    // every item has the box's fixed height: the list never measures its items one by one
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
}

const protocol::zelvoOrder* OrderCombo::orderAt(int item) const {
    // Out-of-range items, data that is not a number and indexes past the order list all give
    // nullptr, which drawOrderItem paints as a blank white item.
    if (item < 0 || item >= count()) return nullptr;
    bool ok = false;
    const qulonglong index = itemData(item).toULongLong(&ok);
    if (!ok || index >= orders_.count()) return nullptr;
    return &orders_.at(static_cast<std::size_t>(index));
}

void OrderCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and arrow; drawOrderItem paints
    // the item over the edit field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int item = currentIndex();
    // An empty box has currentIndex -1 and shows only the frame.
    if (item >= 0) {
        QRect rect = field;
        // Worked: a 24 px field gives an 18 px rect moved down (24 - 18) / 2 = 3 px; a field under
        // 18 px keeps its own height.
        rect.setHeight(std::min(field.height(), kItemHeight));
        rect.moveTop(field.top() + (field.height() - rect.height()) / 2);
        drawOrderItem(painter, rect, itemText(item), orderAt(item), font(), icons_);
    }
}

void OrderItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int item = index.row();
    drawOrderItem(*painter, option.rect, combo_.itemText(item), combo_.orderAt(item), combo_.font(),
                     combo_.icons());
    if (option.state & QStyle::State_Selected) {
        // the item under the mouse or the keyboard, framed as a focused item is
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.state = option.state;
        focus.backgroundColor = Qt::white;
        // Drawn after the item so the frame lies on top of its white fill.
        combo_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &combo_);
    }
}

QSize OrderItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Height fixed at kItemHeight to match the uniform item sizes; the width adds kItemHeight to
    // the default text width, since the text starts right of the icon.
    return {QStyledItemDelegate::sizeHint(option, index).width() + OrderCombo::kItemHeight, OrderCombo::kItemHeight};
}

}  // namespace zelvo::panel
