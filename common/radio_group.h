#pragma once
// A captioned group of exclusive radio items with an item index: the items are numbered from 0 in
// the order they were added, -1 when none is chosen.
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

class QVBoxLayout;

namespace zelvo::common {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr) : RadioGroup(QString(), parent) {}
    explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

    // Appends an item and answers its index.
    int addItem(const QString& text);
    void addItems(const QStringList& texts);
    int count() const;
    QRadioButton* item(int index) const;

    int itemIndex() const;
    // An index below -1 counts as -1 (none chosen), one past the last item as the last item.
    void setItemIndex(int index);

signals:
    // The user chose another item (not sent for setItemIndex).
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
    QVBoxLayout* layout_;
};

}  // namespace zelvo::common
