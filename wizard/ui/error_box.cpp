#include "wizard/ui/error_box.h"

#include <exception>

#include "wizard/core/program_info.h"

namespace zelvo::wizard::ui {

void showErrorBox(common::MessageBoxes& boxes, const QString& text, QWidget* owner) {
    boxes.show({QLatin1String(kProgramName), text, common::BoxIcon::Critical,
                static_cast<unsigned>(common::BoxButton::Ok), true, owner});
}

void runGuarded(common::MessageBoxes& boxes, QWidget* owner, const std::function<void()>& command) {
    QString message;
    try {
        command();
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // anything thrown that is no exception shows as one with an empty message
    }
    showErrorBox(boxes, message, owner);
}

}  // namespace zelvo::wizard::ui
