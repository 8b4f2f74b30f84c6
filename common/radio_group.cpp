#include "common/radio_group.h"

#include <QVBoxLayout>
#include <algorithm>

namespace zelvo::common {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::addItem(const QString& text) {
    const int index = count();
    auto* button = new QRadioButton(text, this);
    buttons_->addButton(button, index);
    layout_->addWidget(button);
    return index;
}

void RadioGroup::addItems(const QStringList& texts) {
    for (const QString& text : texts) addItem(text);
}

int RadioGroup::count() const { return static_cast<int>(buttons_->buttons().size()); }

QRadioButton* RadioGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int RadioGroup::itemIndex() const { return buttons_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    index = std::clamp(index, -1, count() - 1);
    if (index >= 0) {
        item(index)->setChecked(true);
        return;
    }
    // an exclusive group keeps one button checked: clearing needs it lifted for a moment
    if (QAbstractButton* checked = buttons_->checkedButton()) {
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

}  // namespace zelvo::common
