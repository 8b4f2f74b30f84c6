#pragma once
// An edit that carries its own caption: a line edit with a label that names it (the label's buddy
// is the edit, so its mnemonic focuses the edit). The caller places label() in its layout next to
// the edit; the label goes when the edit goes.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace zelvo::common {

class LabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LabeledEdit(QWidget* parent = nullptr) : LabeledEdit(QString(), parent) {}
    LabeledEdit(const QString& caption, QWidget* parent);
    ~LabeledEdit() override;

    QLabel* label() const { return label_; }

private:
    QPointer<QLabel> label_;
};

}  // namespace zelvo::common
