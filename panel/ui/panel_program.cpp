/*
 * Starts the panel once the single-instance lock is held. start shows a box and stops if
 * startRefusal refuses the lock attempt. Otherwise it keeps the lock, builds the core, then the
 * windows, which share the core's state and one send function. The destructor tears everything
 * down itself: the windows in reverse creation order, then the core, and the lock last.
 */
#include "panel/ui/panel_program.h"

#include "panel/core/settings_file.h"

namespace zelvo::panel {

PanelProgram::PanelProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock)
    : boxes_(boxes), dialogs_(dialogs), clock_(clock) {}

PanelProgram::~PanelProgram() {
    // The lock is released only after the core and every window are gone.
    alertWindow_.reset();
    manualOrderWindow_.reset();
    accountsWindow_.reset();
    orderDetailsWindow_.reset();
    informationWindow_.reset();
    // The dialogs held by QPointer belong to the main window and are deleted with it; their
    // pointers then read null.
    mainWindow_.reset();
    core_.reset();
    instanceLock_.reset();
}

bool PanelProgram::start() {
    // before anything listens, moves the log or publishes a port
    platform::InstanceLock::Attempt attempt = platform::InstanceLock::tryAcquire(kInstanceLockName);
    if (const std::optional<StartRefusal> refusal = startRefusal(attempt)) {
        // The critical icon only for an error refusal; the lock attempt is dropped when start
        // returns.
        boxes_.show({QString::fromStdString(refusal->caption), QString::fromStdString(refusal->text),
                     refusal->error ? common::BoxIcon::Critical : common::BoxIcon::None,
                     static_cast<unsigned>(common::BoxButton::Ok), true, nullptr});
        return false;
    }
    instanceLock_ = std::move(attempt.lock);
    // the settings dialog keeps its sound page in the panel's settings file
    controlStates_.iniFile = kSettingsFile;
    core_ = std::make_unique<PanelCore>(PanelCore::Modules{settings_, clock_, sounds_});
    PanelCore& core = *core_;
    // send captures the core by reference; the dialogs and windows that hold it are destroyed
    // before core_.
    const auto send = [&core](std::string_view message) { core.send(message); };
    PanelState& state = core.state();
    mainWindow_ = std::make_unique<MainWindow>(core, boxes_);
    MainWindow& main = *mainWindow_;
    informationWindow_ = std::make_unique<InformationWindow>(state.information, dialogs_, boxes_);
    orderDetailsWindow_ = std::make_unique<OrderDetailsWindow>(state.orderDetails);
    accountsWindow_ = std::make_unique<AccountsWindow>(state.accounts);
    clearProtectionsDialog_ = new ClearProtectionsDialog(state.instruments, send, &main);
    main.setClearProtectionsDialog(clearProtectionsDialog_);
    // hidden until its menu item; it loads the settings now, before the main window is first shown
    settingsDialog_ = new SettingsDialog(controlStates_, settings_, dialogs_, &main);
    main.setSettingsDialog(settingsDialog_);
    aboutBox_ = new AboutBox(&main);
    main.setAboutBox(aboutBox_);
    // No parent: a top-level window that the program owns, not the main window.
    manualOrderWindow_ = std::make_unique<ManualOrderWindow>(state.manualOrder, send, boxes_);
    alertWindow_ = std::make_unique<AlertWindow>(state.alert);
    // Only the main window is shown; the others wait for their menu items or model changes.
    main.show();
    return true;
}

}  // namespace zelvo::panel
