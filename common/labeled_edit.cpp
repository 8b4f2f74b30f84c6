#include "common/labeled_edit.h"

namespace zelvo::common {

LabeledEdit::LabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(caption, parent)) {
    label_->setBuddy(this);
}

LabeledEdit::~LabeledEdit() {
    // The label may live in another parent's layout; it belongs to the edit all the same. A label
    // its parent has already deleted is null here.
    delete label_.data();
}

}  // namespace zelvo::common
