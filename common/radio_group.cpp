#include "common/radio_group.h"

#include <QGridLayout>
#include <algorithm>

namespace zelvo::common {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), layout_(new QGridLayout(this)) {
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || id == chosen_) return;
        chosen_ = id;
        emit itemChanged(id);
    });
}

int RadioGroup::addItem(const QString& text) {
    const int index = count();
    auto* button = new QRadioButton(text, this);
    buttons_->addButton(button, index);
    arrange();
    return index;
}

void RadioGroup::addItems(const QStringList& texts) {
    for (const QString& text : texts) addItem(text);
}

void RadioGroup::setItems(const QStringList& texts) {
    const QList<QAbstractButton*> old = buttons_->buttons();
    {
        // the old items go without a word: their unchecking is no choice
        const QSignalBlocker blocker(buttons_);
        for (QAbstractButton* button : old) {
            buttons_->removeButton(button);
            layout_->removeWidget(button);
            delete button;
        }
    }
    chosen_ = -1;
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text, this);
        buttons_->addButton(button, count());
        // a group already on screen shows its new items at once, not at the next event loop
        button->show();
    }
    arrange();
}

int RadioGroup::count() const { return static_cast<int>(buttons_->buttons().size()); }

QRadioButton* RadioGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

void RadioGroup::setColumns(int columns) {
    columns_ = std::max(1, columns);
    arrange();
}

int RadioGroup::itemIndex() const { return buttons_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < count()) {
        item(index)->setChecked(true);
        return;
    }
    // an exclusive group keeps one button checked: clearing needs it lifted for a moment
    if (QAbstractButton* checked = buttons_->checkedButton()) {
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
    chosen_ = -1;
}

void RadioGroup::arrange() {
    const int n = count();
    const int rows = std::max(1, (n + columns_ - 1) / columns_);
    for (int i = 0; i < n; ++i) layout_->addWidget(item(i), i % rows, i / rows);
    // every row takes an even share of the height, so the items spread over the group
    for (int r = 0; r < layout_->rowCount(); ++r) layout_->setRowStretch(r, r < rows ? 1 : 0);
    // items placed now, not at the next event loop: a group on screen never shows them piled up
    layout_->activate();
}

}  // namespace zelvo::common
