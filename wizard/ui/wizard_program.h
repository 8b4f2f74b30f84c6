#pragma once
// The wizard program: its windows, created in their order at start and kept until the end, and
// its control-state persistence.
#include <QString>

#include <memory>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "platform/clock.h"
#include "wizard/ui/tfm_info.h"
#include "wizard/ui/tfm_setup.h"
#include "wizard/ui/tform1.h"

namespace zelvo::wizard::ui {

class WizardProgram {
public:
    // `program`: the program's own file, which its menu entry starts.
    WizardProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock, QString program);
    ~WizardProgram();

    // Creates the windows and shows the main window.
    void start();

    TForm1* mainWindow() const { return Form1_.get(); }
    TfmSetup* setupDialog() const { return fmSetup_.get(); }
    TfmInfo* aboutBox() const { return fmInfo_.get(); }

private:
    common::MessageBoxes& boxes_;
    common::FileDialogs& dialogs_;
    platform::Clock& clock_;
    QString program_;
    common::ControlStateStore controlStates_;
    // created in this order, destroyed in the reverse one
    std::unique_ptr<TForm1> Form1_;
    std::unique_ptr<TfmSetup> fmSetup_;
    std::unique_ptr<TfmInfo> fmInfo_;
};

}  // namespace zelvo::wizard::ui
