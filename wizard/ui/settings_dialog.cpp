/*
 * Builds the settings dialog widget by widget at fixed pixel positions, then fills its two folder
 * fields from the DATA section of the settings file through the shared control-state store. Every
 * button but Cancel reaches its handler through on(), which runs it inside runGuarded with the
 * message boxes and this dialog. The browse and host-folder buttons only change field texts.
 * Accept writes both fields back, and the dialog closes only when that write succeeds. The
 * menu-entry button acts at once and reports only a failure.
 */
#include "wizard/ui/settings_dialog.h"

#include <QPushButton>

#include <string>

#include "common/labeled_edit.h"
#include "platform/registry.h"
#include "wizard/core/desktop_entry.h"
#include "wizard/core/host_folder.h"
#include "wizard/ui/error_box.h"
#include "wizard/ui/placement.h"

namespace zelvo::wizard::ui {

namespace {

// The one section of the settings file that load and save are given for the folder fields.
constexpr char kSection[] = "DATA";

// Puts the caption 18 pixels above its edit: for top 16 the label spans 16 to 32 and the edit
// starts at 34, level with the "..." button placed at 33.
common::LabeledEdit* folderField(QWidget* dialog, const char* name, const QString& caption, int top) {
    auto* field = placed(new common::LabeledEdit(caption, dialog), name, {16, top + 18, 376, 22});
    field->label()->setGeometry(16, top, 376, 16);
    return field;
}

}  // namespace

SettingsDialog::SettingsDialog(Modules modules, QString program, QWidget* parent)
    : QDialog(parent), modules_(modules), program_(std::move(program)) {
    setObjectName(QStringLiteral("fmSetup"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    // a dialog frame with only the close button
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    setFont(tahoma);
    setFixedSize(456, 315);
    buildForm();
    // Runs after buildForm, since the store is handed the whole dialog and the fields must exist
    // by then to be filled.
    loadFolders();
}

void SettingsDialog::buildForm() {
    // in the order of the settings file: only the two fields are kept there
    projectFolderField = folderField(this, "leProjectDir", QStringLiteral("Domyślny katalog z projektami"), 16);
    projectFolderButton = placed(new QPushButton(QStringLiteral("..."), this), "BitBtn1", {400, 33, 40, 26});
    formulaFolderField = folderField(this, "leAFLDir", QStringLiteral("Domyślny katalog z formułami AFL"), 72);
    formulaFolderButton = placed(new QPushButton(QStringLiteral("..."), this), "BitBtn2", {400, 89, 40, 26});
    acceptButton = placed(new QPushButton(QStringLiteral("&Akceptuj"), this), "Button1", {248, 272, 92, 28});
    cancelButton = placed(new QPushButton(QStringLiteral("&Cancel"), this), "Button2", {348, 272, 92, 28});
    hostFolderButton = placed(new QPushButton(QStringLiteral("Jako domyślny wybierz katalog formuł Amibrokera"), this),
                              "Button3", {16, 136, 424, 28});
    menuEntryButton = placed(new QPushButton(QStringLiteral("Dodaj skrót programu do menu Start Windows"), this),
                             "Button4", {16, 176, 424, 28});
    acceptButton->setDefault(true);

    on(projectFolderButton, &SettingsDialog::chooseProjectFolder);
    on(formulaFolderButton, &SettingsDialog::chooseFormulaFolder);
    on(acceptButton, &SettingsDialog::acceptFolders);
    // the typed texts stay in the fields for the rest of the run; nothing is written
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    on(hostFolderButton, &SettingsDialog::takeHostFormulaFolder);
    on(menuEntryButton, &SettingsDialog::addMenuEntry);
}

// Turns a member-function pointer into a clicked handler; the lambda keeps the pointer and calls
// it on this dialog inside runGuarded.
void SettingsDialog::on(QPushButton* button, void (SettingsDialog::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { runGuarded(modules_.boxes, this, [this, handler] { (this->*handler)(); }); });
}

void SettingsDialog::loadFolders() {
    modules_.controlStates.iniFile = kSettingsFile;
    modules_.controlStates.load(*this, 0, kSection);
}

QString SettingsDialog::projectDir() const { return projectFolderField->text(); }

QString SettingsDialog::aflDir() const { return formulaFolderField->text(); }

void SettingsDialog::setAflDir(const QString& folder) { formulaFolderField->setText(folder); }

void SettingsDialog::chooseFolder(common::LabeledEdit* field) {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Folder;
    request.title = QStringLiteral("Otwórz katalog");
    request.folder = field->text();
    request.owner = this;
    std::optional<QString> chosen = modules_.dialogs.choose(request);
    // No folder chosen leaves the field as it was.
    if (!chosen) return;
    // A trailing slash is added once: "C:/AFL" becomes "C:/AFL/", while "C:/AFL/" stays as it is.
    if (!chosen->endsWith(QLatin1Char('/'))) *chosen += QLatin1Char('/');
    field->setText(*chosen);
}

void SettingsDialog::chooseProjectFolder() { chooseFolder(projectFolderField); }

void SettingsDialog::chooseFormulaFolder() { chooseFolder(formulaFolderField); }

void SettingsDialog::acceptFolders() {
    common::ControlStateStore& controlStates = modules_.controlStates;
    // The file is named again before each save, because the store is held by reference and is not
    // this dialog's alone.
    controlStates.iniFile = kSettingsFile;
    // a folder not kept is no folder accepted: the dialog stays open to say so
    if (!controlStates.save(*this, 0, kSection)) {
        showErrorBox(modules_.boxes, QString::fromStdString(controlStates.lastErrorText()), this);
        return;
    }
    accept();
}

void SettingsDialog::takeHostFormulaFolder() {
    const platform::Registry registry;
    // Only the field changes here; the folder reaches the settings file when Accept saves it.
    formulaFolderField->setText(QString::fromStdString(hostFormulasFolder(readHostFolder(registry))));
}

void SettingsDialog::addMenuEntry() {
    std::string error;
    // The dialog stays open whether the entry is made or not, and a success shows nothing.
    if (!addStartMenuEntry(program_.toStdString(), error))
        showErrorBox(modules_.boxes, QString::fromStdString(error), this);
}

}  // namespace zelvo::wizard::ui
