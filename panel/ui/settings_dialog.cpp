/*
 * Builds the settings dialog's two pages, loads them from the settings file and keeps the panel's
 * settings equal to the controls. The control-state store reads and writes the sound page's tagged
 * edits and boxes. The general settings go through readGeneralSettings and writeGeneralSettings on
 * the same section, and readControls copies every control into settings_. Construction runs build,
 * load and follow in that order, and done writes everything back each time the dialog closes.
 */
#include "panel/ui/settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

#include "common/labeled_edit.h"
#include "common/radio_group.h"
#include "panel/core/settings_file.h"

namespace zelvo::panel {

namespace {

// The tag of the sound page's edits and boxes: the persistence visits those and nothing else.
constexpr int kSoundTag = 1;
// The section of the settings file used by both the control-state store and the general settings;
// it is also kept as the store's currentSection.
constexpr char kSection[] = "DATA";

// The sound page's rows in their order: the row's label and its browse button (the edit and the
// loop box are named by kSoundKeys).
struct SoundRowDesign {
    const char* label;
    const char* button;
};
// Row i describes sound event i: its edit and loop box are named by kSoundKeys[i] and kept in
// sounds_[i], and soundRow indexes sounds_ by the SoundEvent value, so this order must follow the
// events' order. More rows than kSoundEvents does not compile.
constexpr std::array<SoundRowDesign, kSoundEvents> kSoundRows = {{
    {"Nowe zlecenie:", "Button1"},
    {"Zlecenie wykonane:", "Button2"},
    {"Zlecenie zmodyfikowane:", "Button10"},
    {"Zlecenie anulowane:", "Button3"},
    {"Zlecenie odrzucone:", "Button4"},
    {"Zlecenie archiwalne:", "Button5"},
    {"Nieznany stan zlecenia:", "Button6"},
    {"Błędne zlecenie", "Button9"},
    {"Brak połączenia z KIV:", "Button7"},
    {"Brak połączenia z pluginem:", "Button8"},
}};

// Gives a widget its object name and returns the same pointer, so creating and naming fit in one
// expression.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A named spin box limited to the setting's range; any value set on it later is clamped into that
// range by QSpinBox.
QSpinBox* spinEdit(QWidget* parent, const char* name, SettingRange range) {
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(range.min, range.max);
    return spin;
}

}  // namespace

SettingsDialog::SettingsDialog(common::ControlStateStore& controlStates, PanelSettings& settings,
                               common::FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), controlStates_(controlStates), settings_(settings), dialogs_(dialogs) {
    // Loading runs before the controls are followed, so the setValue and setChecked calls made
    // while loading do not trigger readControls while only some controls hold their loaded values.
    buildDialog();
    loadSettings();
    followControls();
}

void SettingsDialog::buildDialog() {
    setObjectName(QStringLiteral("fmSetup"));
    setWindowTitle(QString::fromUtf8(kSettingsCaption));
    // a tool window above the panel's other windows; resizable
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    pages = named(new QTabWidget(this), "PageControl1");
    generalPage = buildGeneralPage();
    soundPage = buildSoundPage();
    pages->addTab(generalPage, QStringLiteral("Ogólne"));
    pages->addTab(soundPage, QStringLiteral("Alerty dźwiekowe"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(640, 400);
}

QWidget* SettingsDialog::buildGeneralPage() {
    auto* page = named(new QWidget, "TabSheet1");
    auto* layout = new QGridLayout(page);
    savePositionBox = named(new QCheckBox(QStringLiteral("&Zapamiętaj położenie głównego okna"), page), "cbSavePos");
    showInfoBox = named(
        new QCheckBox(QStringLiteral("Automatycznie pokaż okno informacyjne po zmianie stanu zlecenia"), page),
        "cbShowInfo");
    operationsSpin = spinEdit(page, "csMaxOps", kOperationsRange);
    logLevelGroup = named(new common::RadioGroup(QStringLiteral("Poziom logów"), page), "rgLogs");
    logLevelGroup->addItems({QStringLiteral("Podstawowy"), QStringLiteral("Szczegółowy")});
    maxLogLinesSpin = spinEdit(page, "csMaxLogs", kMaxLogsRange);
    maxOrderReportsSpin = spinEdit(page, "csMaxOrds", kMaxOrdsRange);
    weeklyLogMoveBox = named(new QCheckBox(QStringLiteral("Czyść plik log co tydzień"), page), "cbDelLog");
    weeklyLogMoveBox->setChecked(true);  // as designed; the file decides at load
    // the time-out is kept and sent, never shown or changed by the user
    timeoutSpin = spinEdit(page, "csTimeout", {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
    // The box spans the whole int range, so whatever time-out the file holds goes back out
    // unclamped; being disabled and hidden, it cannot be changed by the user.
    timeoutSpin->setEnabled(false);
    timeoutSpin->hide();
    timeoutLabel = named(new QLabel(QStringLiteral("Timeout [ms]"), page), "lbTimeout");
    timeoutLabel->hide();

    // Each label gets its control as buddy, so the label's mnemonic, if it has one, moves focus to
    // that control.
    const auto labelFor = [page](QWidget* control, const char* text) {
        auto* label = new QLabel(QString::fromUtf8(text), page);
        label->setBuddy(control);
        return label;
    };
    int row = 0;
    layout->addWidget(savePositionBox, row++, 0, 1, 2);
    layout->addWidget(showInfoBox, row++, 0, 1, 2);
    layout->addWidget(labelFor(operationsSpin, "Maksymalna ilość zleceń/anulat/modyfikacji na 10 sekund"), row, 0);
    layout->addWidget(operationsSpin, row++, 1);
    layout->addWidget(logLevelGroup, row++, 0, 1, 2);
    layout->addWidget(labelFor(maxLogLinesSpin, "Max liczba wyświetlanych wierszy w oknie logów"), row, 0);
    layout->addWidget(maxLogLinesSpin, row++, 1);
    layout->addWidget(labelFor(maxOrderReportsSpin, "Max liczba wyświetlanych wierszy w oknie zleceń"), row, 0);
    layout->addWidget(maxOrderReportsSpin, row++, 1);
    layout->addWidget(weeklyLogMoveBox, row++, 0, 1, 2);
    layout->addWidget(timeoutLabel, row, 0);
    layout->addWidget(timeoutSpin, row++, 1);
    // Here row is 8, one past the time-out row, so this empty row takes the spare height and the
    // controls stay packed at the top.
    layout->setRowStretch(row, 1);
    return page;
}

QWidget* SettingsDialog::buildSoundPage() {
    // the edits and boxes are the page's own children (no inner container), so the persistence
    // finds them; only they carry the tag
    auto* page = named(new QWidget, "TabSheet2");
    auto* layout = new QGridLayout(page);
    // Column headings on grid row 0: column 3 is over the loop boxes, column 4 over the
    // alert-window box.
    layout->addWidget(new QLabel(QStringLiteral("Dźwięk ciągły:"), page), 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("Wyskakujące okienko:"), page), 0, 4);
    // Event i sits on grid row i+1 under the headings: label in column 0, edit in 1, browse button
    // in 2, loop box in 3. Only the edit and the loop box carry kSoundTag, so the store persists
    // them and not the button.
    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        SoundRow& row = sounds_[i];
        row.edit = named(new common::LabeledEdit(QString::fromUtf8(kSoundRows[i].label), page), kSoundKeys[i].path);
        row.edit->setProperty(common::kTagProperty, kSoundTag);
        row.button = named(new QPushButton(QStringLiteral("..."), page), kSoundRows[i].button);
        row.button->setFixedWidth(32);
        // The lambda captures the button itself, so the shared handler chooseSoundFile can find
        // the row the click came from.
        connect(row.button, &QPushButton::clicked, this, [this, button = row.button] { chooseSoundFile(button); });
        row.loop = named(new QCheckBox(page), kSoundKeys[i].loop);
        row.loop->setProperty(common::kTagProperty, kSoundTag);
        const int line = static_cast<int>(i) + 1;
        layout->addWidget(row.edit->label(), line, 0);
        layout->addWidget(row.edit, line, 1);
        layout->addWidget(row.button, line, 2);
        layout->addWidget(row.loop, line, 3, Qt::AlignHCenter);
    }
    alertWindowBox = named(new QCheckBox(page), "cbWinKIV");
    alertWindowBox->setProperty(common::kTagProperty, kSoundTag);
    // The alert-window box has no row of its own: it sits in column 4 on the grid row of the
    // KivError event (its index plus one, as for the rows above), and it is tagged so the store
    // saves it with the sound page.
    layout->addWidget(alertWindowBox, static_cast<int>(SoundEvent::KivError) + 1, 4, Qt::AlignHCenter);
    // Column 1, the edits, takes the spare width; the stretch row just below the last event keeps
    // the rows at the top.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(static_cast<int>(kSoundEvents) + 1, 1);
    return page;
}

// Order matters: the store first fills the sound page from the section, then the general settings
// are read into settings_ and shown, and only then does readControls copy every control back. That
// last step brings the sound paths, loop flags and alert box into settings_. It also replaces
// out-of-range numbers with the values the spin boxes clamped them to, so a stored operations
// count above kOperationsRange.max comes back as that max.
void SettingsDialog::loadSettings() {
    controlStates_.load(*soundPage, kSoundTag, kSection);
    controlStates_.currentSection = kSection;
    readGeneralSettings(controlStates_.file(), controlStates_.currentSection, settings_);
    showGeneralSettings();
    readControls();
}

void SettingsDialog::showGeneralSettings() {
    savePositionBox->setChecked(settings_.savePosition);
    showInfoBox->setChecked(settings_.showInfoOnReport);
    operationsSpin->setValue(settings_.operations);
    logLevelGroup->setItemIndex(settings_.logLevel);
    timeoutSpin->setValue(settings_.timeout);
    maxLogLinesSpin->setValue(settings_.maxLogLines);
    maxOrderReportsSpin->setValue(settings_.maxOrderReports);
    weeklyLogMoveBox->setChecked(settings_.weeklyLogMove);
}

// Sound row i becomes settings_.sounds[i]: its edit's text as std::string paired with its loop
// box's state.
void SettingsDialog::readControls() {
    settings_.savePosition = savePositionBox->isChecked();
    settings_.showInfoOnReport = showInfoBox->isChecked();
    settings_.operations = operationsSpin->value();
    // A negative index leaves the stored log level as it was.
    if (logLevelGroup->itemIndex() >= 0) settings_.logLevel = logLevelGroup->itemIndex();
    settings_.timeout = timeoutSpin->value();
    settings_.maxLogLines = maxLogLinesSpin->value();
    settings_.maxOrderReports = maxOrderReportsSpin->value();
    settings_.weeklyLogMove = weeklyLogMoveBox->isChecked();
    for (std::size_t i = 0; i < kSoundEvents; ++i)
        settings_.sounds[i] = {sounds_[i].edit->text().toStdString(), sounds_[i].loop->isChecked()};
    settings_.showAlertWindow = alertWindowBox->isChecked();
}

// Connected only after loading; each signal copies all the controls, not just the one that
// changed.
void SettingsDialog::followControls() {
    // the rest of the panel reads the settings, so they follow every change at once
    const auto follow = [this] { readControls(); };
    // The hidden time-out box is followed too, although only code can change its value.
    for (QCheckBox* box : {savePositionBox, showInfoBox, weeklyLogMoveBox, alertWindowBox})
        connect(box, &QCheckBox::toggled, this, follow);
    for (QSpinBox* spin : {operationsSpin, timeoutSpin, maxLogLinesSpin, maxOrderReportsSpin})
        connect(spin, &QSpinBox::valueChanged, this, follow);
    connect(logLevelGroup, &common::RadioGroup::itemClicked, this, follow);
    // The browse buttons need no connection here: a picked path reaches the edit through setText,
    // whose textChanged is followed.
    for (const SoundRow& row : sounds_) {
        connect(row.edit, &QLineEdit::textChanged, this, follow);
        connect(row.loop, &QCheckBox::toggled, this, follow);
    }
}

// The sound page goes through the store with the same tag and section it was loaded with; the
// general settings are written into the section named by currentSection.
void SettingsDialog::saveSettings() {
    controlStates_.save(*soundPage, kSoundTag, kSection);
    platform::IniFile file = controlStates_.file();
    writeGeneralSettings(file, controlStates_.currentSection, settings_);
}

void SettingsDialog::chooseSoundFile(QPushButton* sender) {
    // The sender is matched against each row's button; a button belonging to no row returns
    // without opening a dialog.
    const auto row = std::find_if(sounds_.begin(), sounds_.end(), [sender](const SoundRow& r) { return r.button == sender; });
    if (row == sounds_.end()) return;
    common::FileDialogRequest open;
    open.kind = common::FileDialogKind::Open;
    open.title = QString::fromUtf8(kSoundDialogTitle);
    open.filters = {QStringLiteral("Plik WAVE (*.wav)"), QStringLiteral("Plik MP3 (*.mp3)"),
                    QStringLiteral("Dowolny plik (*.*)")};
    open.defaultSuffix = QStringLiteral("wav");
    open.owner = this;
    // A cancel gives no value and leaves the edit unchanged; a picked path goes in through
    // setText, so textChanged updates settings_ at once.
    if (const std::optional<QString> picked = dialogs_.choose(open)) row->edit->setText(*picked);
}

void SettingsDialog::done(int result) {
    // Saving happens before QDialog::done, so the file holds the settings whichever way the dialog
    // closes.
    saveSettings();
    QDialog::done(result);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    // Centred after the base show, once the dialog has its size: with an available area of
    // 1920×1040 at (0,0) the centre is (959,519), and a 640×400 dialog's rect centre is (319,199),
    // so the dialog moves to (640,320). With no screen, nothing moves.
    QDialog::showEvent(event);
    // centred on the screen
    if (const QScreen* place = screen()) move(place->availableGeometry().center() - rect().center());
}

}  // namespace zelvo::panel
