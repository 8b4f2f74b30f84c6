#include "panel/ui/panel_program.h"

namespace zelvo::panel {

PanelProgram::PanelProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock)
    : boxes_(boxes), dialogs_(dialogs), clock_(clock) {}

PanelProgram::~PanelProgram() {
    fmOrder_.reset();
    fmAccounts_.reset();
    fmOrderInfo_.reset();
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
    TfmTarvisor& main = *fmTarvisor_;
    fmOrderInfo_ = std::make_unique<TfmOrderInfo>(main.state().fmOrderInfo);
    fmAccounts_ = std::make_unique<TfmAccounts>(main.state().fmAccounts);
    // hidden until its menu item; it loads the settings now, before the window is first shown
    fmSetup_ = new TfmSetup(definicje_, settings_, dialogs_, &main);
    main.setSetupDialog(fmSetup_);
    fmOrder_ = std::make_unique<TfmOrder>(
        main.state().fmOrder, [&main](std::string_view message) { main.send(message); }, boxes_);
    fmTarvisor_->show();
    return true;
}

}  // namespace zelvo::panel
