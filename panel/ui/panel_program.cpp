#include "panel/ui/panel_program.h"

namespace zelvo::panel {

PanelProgram::PanelProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock)
    : boxes_(boxes), dialogs_(dialogs), clock_(clock) {}

PanelProgram::~PanelProgram() {
    fmTarvisor_.reset();
    hMutex_.reset();
}

bool PanelProgram::start() {
    // before anything listens, moves the log or publishes a port
    hMutex_ = platform::InstanceLock::tryAcquire(kInstanceLockName);
    if (!hMutex_) {
        boxes_.show({QString::fromUtf8(kSecondInstanceCaption), QString::fromUtf8(kSecondInstanceText),
                     common::BoxIcon::None, static_cast<unsigned>(common::BoxButton::Ok), true, nullptr});
        return false;
    }
    fmTarvisor_ = std::make_unique<TfmTarvisor>(
        TfmTarvisor::Modules{boxes_, definicje_, settings_, clock_, sounds_});
    // hidden until its menu item; it loads the settings now, before the window is first shown
    fmSetup_ = new TfmSetup(definicje_, settings_, dialogs_, fmTarvisor_.get());
    fmTarvisor_->setSetupDialog(fmSetup_);
    fmTarvisor_->show();
    return true;
}

}  // namespace zelvo::panel
