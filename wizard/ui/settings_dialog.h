#pragma once
// The settings dialog "Ustawienia": the default folders of projects and of AFL formulas, kept in
// the wizard's settings file and read from the dialog's fields while the program runs; the host's
// folder of custom formulas as the AFL folder; the program's entry in the application menu.
#include <QDialog>
#include <QString>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "common/message_boxes.h"

class QPushButton;

namespace zelvo::common {
class LabeledEdit;
}

namespace zelvo::wizard::ui {

// The settings file, named without a folder: it lives in the user's config folder.
inline constexpr char kSettingsFile[] = "zelvoABKreator.ini";

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    struct Modules {
        common::ControlStateStore& controlStates;
        common::MessageBoxes& boxes;
        common::FileDialogs& dialogs;
    };

    // Builds the dialog and loads the two folders from the settings file. `program`: the file the
    // menu entry starts.
    SettingsDialog(Modules modules, QString program, QWidget* parent);

    // What the fields hold now, stored or only typed.
    QString projectDir() const;
    QString aflDir() const;
    void setAflDir(const QString& folder);

private:
    void buildForm();
    void loadFolders();
    void chooseProjectFolder();
    void chooseFormulaFolder();
    void acceptFolders();
    void takeHostFormulaFolder();
    void addMenuEntry();
    // The folder chooser, started in the field's folder; the folder chosen goes into the field.
    void chooseFolder(common::LabeledEdit* field);
    void on(QPushButton* button, void (SettingsDialog::*handler)());

    Modules modules_;
    QString program_;
    common::LabeledEdit* projectFolderField = nullptr;
    QPushButton* projectFolderButton = nullptr;
    common::LabeledEdit* formulaFolderField = nullptr;
    QPushButton* formulaFolderButton = nullptr;
    QPushButton* acceptButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* hostFolderButton = nullptr;
    QPushButton* menuEntryButton = nullptr;
};

}  // namespace zelvo::wizard::ui
