#pragma once
// The wizard's standard error box, and the guard every command of its windows runs in: an error
// escaping a command shows in that box, and the window stays open.
#include <QString>
#include <functional>

#include "common/message_boxes.h"

class QWidget;

namespace zelvo::wizard::ui {

// The box: the program's name as caption, the error's text, OK; modal, above `owner`.
void showErrorBox(common::MessageBoxes& boxes, const QString& text, QWidget* owner);

// Runs `command`; an exception escaping it is shown in the error box (anything thrown that is no
// exception shows with an empty text).
void runGuarded(common::MessageBoxes& boxes, QWidget* owner, const std::function<void()>& command);

}  // namespace zelvo::wizard::ui
