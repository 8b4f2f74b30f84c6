#pragma once
// The wizard program: its windows, created in their order at start and kept until the end, and
// its control-state persistence.
#include <QString>

#include <memory>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "platform/clock.h"
#include "wizard/ui/about_box.h"
#include "wizard/ui/settings_dialog.h"
#include "wizard/ui/wizard_window.h"

namespace zelvo::wizard::ui {

class WizardProgram {
public:
    // `program`: the program's own file, which its menu entry starts.
    WizardProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock, QString program);
    ~WizardProgram();

    // Creates the windows and shows the main window.
    void start();

    WizardWindow* mainWindow() const { return mainWindow_.get(); }
    SettingsDialog* settingsDialog() const { return settingsDialog_.get(); }
    AboutBox* aboutBox() const { return aboutBox_.get(); }

private:
    common::MessageBoxes& boxes_;
    common::FileDialogs& dialogs_;
    platform::Clock& clock_;
    QString program_;
    common::ControlStateStore controlStates_;
    // created in this order, destroyed in the reverse one
    std::unique_ptr<WizardWindow> mainWindow_;
    std::unique_ptr<SettingsDialog> settingsDialog_;
    std::unique_ptr<AboutBox> aboutBox_;
};

}  // namespace zelvo::wizard::ui
