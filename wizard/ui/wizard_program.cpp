#include "wizard/ui/wizard_program.h"

namespace zelvo::wizard::ui {

WizardProgram::WizardProgram(common::MessageBoxes& boxes, common::FileDialogs& dialogs, platform::Clock& clock)
    : boxes_(boxes), dialogs_(dialogs), clock_(clock) {}

WizardProgram::~WizardProgram() {
    // the about box belongs to the main window's menu: it goes first
    fmInfo_.reset();
    Form1_.reset();
}

void WizardProgram::start() {
    Form1_ = std::make_unique<TForm1>(TForm1::Modules{boxes_, dialogs_, clock_});
    fmInfo_ = std::make_unique<TfmInfo>(Form1_.get());
    Form1_->setAboutBox(fmInfo_.get());
    // the first show comes once every window exists
    Form1_->show();
}

}  // namespace zelvo::wizard::ui
