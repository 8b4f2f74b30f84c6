/*
 * Stores an answer's state in the control's own look, so no separate flag is kept. isRed compares
 * the Base colour exactly with clRed.
 */
#include "wizard/ui/control_state.h"

#include <QApplication>
#include <QPalette>

#include "wizard/ui/colours.h"

namespace zelvo::wizard::ui {

bool isRed(const QLineEdit& edit) { return edit.palette().color(QPalette::Base) == clRed; }

void setRed(QLineEdit& edit, bool red) {
    QPalette p = edit.palette();
    // Turning red off restores the application palette's Base, not the edit's earlier colour.
    p.setColor(QPalette::Base, red ? clRed : QApplication::palette().color(QPalette::Base));
    edit.setPalette(p);
}

bool isGrayed(const QCheckBox& box) { return box.checkState() == Qt::PartiallyChecked; }

void setGrayed(QCheckBox& box) { box.setCheckState(Qt::PartiallyChecked); }

void setChecked(QCheckBox& box, bool checked) { box.setCheckState(checked ? Qt::Checked : Qt::Unchecked); }

}  // namespace zelvo::wizard::ui
