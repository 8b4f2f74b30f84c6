#pragma once
// A captioned group of exclusive radio items with an item index: the items are numbered from 0 in
// the order they were added, -1 when none is chosen. Items spread evenly over the group's height,
// filled column by column when the group has more than one column.
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

class QGridLayout;

namespace zelvo::common {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr) : RadioGroup(QString(), parent) {}
    explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

    // Appends an item and answers its index.
    int addItem(const QString& text);
    void addItems(const QStringList& texts);
    // Replaces every item; no item is chosen afterwards and no signal is sent. Not to be called
    // from the handler of one of the group's own items (the old items are deleted at once).
    void setItems(const QStringList& texts);
    int count() const;
    QRadioButton* item(int index) const;

    void setColumns(int columns);
    int columns() const { return columns_; }

    int itemIndex() const;
    // -1, or any index outside the items, leaves no item chosen: a stored answer never turns
    // into another one.
    void setItemIndex(int index);

signals:
    // The user clicked an item (also the one already chosen; not sent for setItemIndex).
    void itemClicked(int index);
    // The choice became an item (0 or above) other than before, by a click or from code. Clearing
    // the choice and replacing the items send nothing.
    void itemChanged(int index);

private:
    void arrange();

    QButtonGroup* buttons_;
    QGridLayout* layout_;
    int columns_ = 1;
    int chosen_ = -1;  // the item itemChanged last reported, -1 after clearing
};

}  // namespace zelvo::common
