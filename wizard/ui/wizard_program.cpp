#include "wizard/ui/wizard_program.h"

namespace zelvo::wizard::ui {

WizardProgram::WizardProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock,
                             QString program)
    : boxes_(boxes), dialogs_(dialogs), clock_(clock), program_(std::move(program)) {}

WizardProgram::~WizardProgram() {
    // the dialogs belong to the main window's menu: they go first
    aboutBox_.reset();
    settingsDialog_.reset();
    mainWindow_.reset();
}

void WizardProgram::start() {
    mainWindow_ = std::make_unique<WizardWindow>(WizardWindow::Modules{boxes_, dialogs_, clock_, controlStates_});
    settingsDialog_ = std::make_unique<SettingsDialog>(SettingsDialog::Modules{controlStates_, boxes_, dialogs_},
                                                       program_, mainWindow_.get());
    mainWindow_->setSettingsDialog(settingsDialog_.get());
    aboutBox_ = std::make_unique<AboutBox>(mainWindow_.get());
    mainWindow_->setAboutBox(aboutBox_.get());
    // the first show comes once every window exists
    mainWindow_->show();
}

}  // namespace zelvo::wizard::ui
