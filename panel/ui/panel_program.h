#pragma once
// The panel program's start: one panel per user, the module objects, and the windows in their
// creation order. The windows are built and the port published only by the instance that holds
// the single-instance lock.
#include <QPointer>

#include <memory>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"
#include "panel/core/panel_settings.h"
#include "panel/core/start_refusal.h"
#include "panel/ui/qt_sound_player.h"
#include "panel/ui/tfm_accounts.h"
#include "panel/ui/tfm_error.h"
#include "panel/ui/tfm_info.h"
#include "panel/ui/tfm_order.h"
#include "panel/ui/tfm_order_info.h"
#include "panel/ui/tfm_program.h"
#include "panel/ui/tfm_security.h"
#include "panel/ui/tfm_setup.h"
#include "panel/ui/tfm_tarvisor.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"

namespace zelvo::panel {

class PanelProgram {
public:
    PanelProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock);
    ~PanelProgram();

    // Takes the single-instance lock, then creates and shows the windows. false when another
    // panel holds the lock or the lock cannot be tried: the user was told (a modal box) and
    // nothing else was done.
    bool start();

    TfmTarvisor* mainWindow() const { return fmTarvisor_.get(); }
    TfmSetup* setupDialog() const { return fmSetup_; }
    TfmInfo* infoWindow() const { return fmInfo_.get(); }
    TfmOrderInfo* orderInfoWindow() const { return fmOrderInfo_.get(); }
    TfmAccounts* accountsWindow() const { return fmAccounts_.get(); }
    TfmSecurity* securityDialog() const { return fmSecurity_; }
    TfmProgram* aboutBox() const { return fmProgram_; }
    TfmOrder* orderWindow() const { return fmOrder_.get(); }
    TfmError* alertWindow() const { return fmError_.get(); }

private:
    common::MessageBoxes& boxes_;
    common::FileDialogs& dialogs_;
    platform::Clock& clock_;
    std::unique_ptr<platform::InstanceLock> hMutex_;
    common::ControlStateStore controlStates_;
    PanelSettings settings_;
    QtSoundPlayer sounds_;
    // created in this order, destroyed in the reverse one, before the lock is released; the
    // dialogs belong to the main window (they stay above it); the other windows show the main
    // window's state and go before it
    std::unique_ptr<TfmTarvisor> fmTarvisor_;
    std::unique_ptr<TfmInfo> fmInfo_;
    std::unique_ptr<TfmOrderInfo> fmOrderInfo_;
    std::unique_ptr<TfmAccounts> fmAccounts_;
    QPointer<TfmSecurity> fmSecurity_;
    QPointer<TfmSetup> fmSetup_;
    QPointer<TfmProgram> fmProgram_;
    std::unique_ptr<TfmOrder> fmOrder_;
    std::unique_ptr<TfmError> fmError_;
};

}  // namespace zelvo::panel
