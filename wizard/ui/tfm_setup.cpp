/*
 * Builds the setup dialog: two captioned folder fields with browse buttons, Accept and Cancel, and
 * buttons to take the host's formula folder and to add a start-menu entry, all at fixed pixel
 * positions. FormCreate fills the two fields from the DATA section of the settings file through
 * the shared control-state store. Button1Click writes them back and closes only if that write
 * succeeds. Every button but Cancel goes through on(), so its handler runs inside runGuarded.
 */
#include "wizard/ui/tfm_setup.h"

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

// The section name passed to both load and save.
constexpr char kSection[] = "DATA";

// Label at top and edit 18 pixels lower: top 72 puts the label at 72 to 88 and the edit at 90,
// beside the button at 89.
common::LabeledEdit* folderField(QWidget* dialog, const char* name, const QString& caption, int top) {
    auto* field = placed(new common::LabeledEdit(caption, dialog), name, {16, top + 18, 376, 22});
    field->label()->setGeometry(16, top, 376, 16);
    return field;
}

}  // namespace

TfmSetup::TfmSetup(Modules modules, QString program, QWidget* parent)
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
    // Runs after buildForm, because the store reads into the dialog and its fields must already
    // exist.
    FormCreate();
}

void TfmSetup::buildForm() {
    // in the order of the settings file: only the two fields are kept there
    leProjectDir = folderField(this, "leProjectDir", QStringLiteral("Domyślny katalog z projektami"), 16);
    BitBtn1 = placed(new QPushButton(QStringLiteral("..."), this), "BitBtn1", {400, 33, 40, 26});
    leAFLDir = folderField(this, "leAFLDir", QStringLiteral("Domyślny katalog z formułami AFL"), 72);
    BitBtn2 = placed(new QPushButton(QStringLiteral("..."), this), "BitBtn2", {400, 89, 40, 26});
    Button1 = placed(new QPushButton(QStringLiteral("&Akceptuj"), this), "Button1", {248, 272, 92, 28});
    Button2 = placed(new QPushButton(QStringLiteral("&Cancel"), this), "Button2", {348, 272, 92, 28});
    Button3 = placed(new QPushButton(QStringLiteral("Jako domyślny wybierz katalog formuł Amibrokera"), this),
                     "Button3", {16, 136, 424, 28});
    Button4 = placed(new QPushButton(QStringLiteral("Dodaj skrót programu do menu Start Windows"), this), "Button4",
                     {16, 176, 424, 28});
    Button1->setDefault(true);

    on(BitBtn1, &TfmSetup::BitBtn1Click);
    on(BitBtn2, &TfmSetup::BitBtn2Click);
    on(Button1, &TfmSetup::Button1Click);
    // the typed texts stay in the fields for the rest of the run; nothing is written
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    on(Button3, &TfmSetup::Button3Click);
    on(Button4, &TfmSetup::Button4Click);
}

// Each click calls the given member function of this dialog through runGuarded, with the shared
// message boxes.
void TfmSetup::on(QPushButton* button, void (TfmSetup::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { runGuarded(modules_.boxes, this, [this, handler] { (this->*handler)(); }); });
}

void TfmSetup::FormCreate() {
    modules_.controlStates.iniFile = kSettingsFile;
    modules_.controlStates.load(*this, 0, kSection);
}

QString TfmSetup::projectDir() const { return leProjectDir->text(); }

QString TfmSetup::aflDir() const { return leAFLDir->text(); }

void TfmSetup::setAflDir(const QString& folder) { leAFLDir->setText(folder); }

void TfmSetup::chooseFolder(common::LabeledEdit* field) {
    common::FileDialogRequest request;
    request.kind = common::FileDialogKind::Folder;
    request.title = QStringLiteral("Otwórz katalog");
    request.folder = field->text();
    request.owner = this;
    std::optional<QString> chosen = modules_.dialogs.choose(request);
    // A cancelled chooser changes nothing.
    if (!chosen) return;
    // Ensures a trailing slash, so "D:/Projects" becomes "D:/Projects/".
    if (!chosen->endsWith(QLatin1Char('/'))) *chosen += QLatin1Char('/');
    field->setText(*chosen);
}

void TfmSetup::BitBtn1Click() { chooseFolder(leProjectDir); }

void TfmSetup::BitBtn2Click() { chooseFolder(leAFLDir); }

void TfmSetup::Button1Click() {
    common::ControlStateStore& controlStates = modules_.controlStates;
    // Set again before the save, because the store is a shared reference and may name another file
    // by now.
    controlStates.iniFile = kSettingsFile;
    // a folder not kept is no folder accepted: the dialog stays open to say so
    if (!controlStates.save(*this, 0, kSection)) {
        showErrorBox(modules_.boxes, QString::fromStdString(controlStates.lastErrorText()), this);
        return;
    }
    // Reached only when save reported success.
    accept();
}

void TfmSetup::Button3Click() {
    const platform::Registry registry;
    // Only fills the field; nothing is saved until Button1Click.
    leAFLDir->setText(QString::fromStdString(hostFormulasFolder(readHostFolder(registry))));
}

void TfmSetup::Button4Click() {
    std::string error;
    // An error fills `error` and is shown; a success shows nothing and the dialog stays open.
    if (!addStartMenuEntry(program_.toStdString(), error)) showErrorBox(modules_.boxes, QString::fromStdString(error), this);
}

}  // namespace zelvo::wizard::ui
