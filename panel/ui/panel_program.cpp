#include "panel/ui/panel_program.h"

namespace zelvo::panel {

PanelProgram::PanelProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock)
    : boxes_(boxes), dialogs_(dialogs), clock_(clock) {}

PanelProgram::~PanelProgram() {
    fmError_.reset();
    fmOrder_.reset();
    fmAccounts_.reset();
    fmOrderInfo_.reset();
    fmInfo_.reset();
    fmTarvisor_.reset();
    hMutex_.reset();
}

bool PanelProgram::start() {
    // before anything listens, moves the log or publishes a port
    platform::InstanceLock::Attempt attempt = platform::InstanceLock::tryAcquire(kInstanceLockName);
    if (const std::optional<StartRefusal> refusal = startRefusal(attempt)) {
        boxes_.show({QString::fromStdString(refusal->caption), QString::fromStdString(refusal->text),
                     refusal->error ? common::BoxIcon::Critical : common::BoxIcon::None,
                     static_cast<unsigned>(common::BoxButton::Ok), true, nullptr});
        return false;
    }
    hMutex_ = std::move(attempt.lock);
    fmTarvisor_ = std::make_unique<TfmTarvisor>(
        TfmTarvisor::Modules{boxes_, controlStates_, settings_, clock_, sounds_});
    TfmTarvisor& main = *fmTarvisor_;
    const auto send = [&main](std::string_view message) { main.send(message); };
    fmInfo_ = std::make_unique<TfmInfo>(main.state().fmInfo, dialogs_, boxes_);
    fmOrderInfo_ = std::make_unique<TfmOrderInfo>(main.state().fmOrderInfo);
    fmAccounts_ = std::make_unique<TfmAccounts>(main.state().fmAccounts);
    fmSecurity_ = new TfmSecurity(main.state().lvAktywne, send, &main);
    main.setSecurityDialog(fmSecurity_);
    // hidden until its menu item; it loads the settings now, before the window is first shown
    fmSetup_ = new TfmSetup(controlStates_, settings_, dialogs_, &main);
    main.setSetupDialog(fmSetup_);
    fmProgram_ = new TfmProgram(&main);
    main.setAboutBox(fmProgram_);
    fmOrder_ = std::make_unique<TfmOrder>(main.state().fmOrder, send, boxes_);
    fmError_ = std::make_unique<TfmError>(main.state().fmError);
    fmTarvisor_->show();
    return true;
}

}  // namespace zelvo::panel
