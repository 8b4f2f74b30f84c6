#include "wizard/ui/wizard_program.h"

namespace zelvo::wizard::ui {

WizardProgram::WizardProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock,
                             QString program)
    : boxes_(boxes), dialogs_(dialogs), clock_(clock), program_(std::move(program)) {}

WizardProgram::~WizardProgram() {
    // the dialogs belong to the main window's menu: they go first
    fmInfo_.reset();
    fmSetup_.reset();
    Form1_.reset();
}

void WizardProgram::start() {
    Form1_ = std::make_unique<TForm1>(TForm1::Modules{boxes_, dialogs_, clock_, controlStates_});
    fmSetup_ = std::make_unique<TfmSetup>(TfmSetup::Modules{controlStates_, boxes_, dialogs_}, program_, Form1_.get());
    Form1_->setSetupDialog(fmSetup_.get());
    fmInfo_ = std::make_unique<TfmInfo>(Form1_.get());
    Form1_->setAboutBox(fmInfo_.get());
    // the first show comes once every window exists
    Form1_->show();
}

}  // namespace zelvo::wizard::ui
