#pragma once
// How the wizard's controls carry the state of an answer: a red edit holds a missing or invalid
// value, a grayed check box is not answered yet.
#include <QCheckBox>
#include <QLineEdit>

namespace zelvo::wizard::ui {

bool isRed(const QLineEdit& edit);
// Red, or back to the window colour.
void setRed(QLineEdit& edit, bool red);

bool isGrayed(const QCheckBox& box);
// Grayed: not answered. A user's click then checks the box, and afterwards only toggles it.
void setGrayed(QCheckBox& box);
void setChecked(QCheckBox& box, bool checked);

}  // namespace zelvo::wizard::ui
