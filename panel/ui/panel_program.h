#pragma once
// The panel program's start: one panel per user, the module objects, the panel's core and its
// windows in their creation order. The core and the windows are built, and the port published,
// only by the instance that holds the single-instance lock.
#include <QPointer>

#include <memory>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "panel/core/panel_core.h"
#include "panel/core/panel_settings.h"
#include "panel/core/start_refusal.h"
#include "panel/ui/about_box.h"
#include "panel/ui/accounts_window.h"
#include "panel/ui/alert_window.h"
#include "panel/ui/clear_protections_dialog.h"
#include "panel/ui/information_window.h"
#include "panel/ui/main_window.h"
#include "panel/ui/manual_order_window.h"
#include "panel/ui/order_details_window.h"
#include "panel/ui/qt_sound_player.h"
#include "panel/ui/settings_dialog.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"

namespace zelvo::panel {

class PanelProgram {
public:
    PanelProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock);
    ~PanelProgram();

    // Takes the single-instance lock, then creates the core and the windows and shows the main
    // window. false when another panel holds the lock or the lock cannot be tried: the user was
    // told (a modal box) and nothing else was done.
    bool start();

    PanelCore* core() const { return core_.get(); }
    MainWindow* mainWindow() const { return mainWindow_.get(); }
    SettingsDialog* settingsDialog() const { return settingsDialog_; }
    InformationWindow* informationWindow() const { return informationWindow_.get(); }
    OrderDetailsWindow* orderDetailsWindow() const { return orderDetailsWindow_.get(); }
    AccountsWindow* accountsWindow() const { return accountsWindow_.get(); }
    ClearProtectionsDialog* clearProtectionsDialog() const { return clearProtectionsDialog_; }
    AboutBox* aboutBox() const { return aboutBox_; }
    ManualOrderWindow* manualOrderWindow() const { return manualOrderWindow_.get(); }
    AlertWindow* alertWindow() const { return alertWindow_.get(); }

private:
    common::MessageBoxes& boxes_;
    common::FileDialogs& dialogs_;
    platform::Clock& clock_;
    std::unique_ptr<platform::InstanceLock> instanceLock_;
    common::ControlStateStore controlStates_;
    PanelSettings settings_;
    QtSoundPlayer sounds_;
    std::unique_ptr<PanelCore> core_;
    // created in this order, destroyed in the reverse one, before the core; the dialogs belong to
    // the main window (they stay above it)
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<InformationWindow> informationWindow_;
    std::unique_ptr<OrderDetailsWindow> orderDetailsWindow_;
    std::unique_ptr<AccountsWindow> accountsWindow_;
    QPointer<ClearProtectionsDialog> clearProtectionsDialog_;
    QPointer<SettingsDialog> settingsDialog_;
    QPointer<AboutBox> aboutBox_;
    std::unique_ptr<ManualOrderWindow> manualOrderWindow_;
    std::unique_ptr<AlertWindow> alertWindow_;
};

}  // namespace zelvo::panel
