#pragma once
// The settings dialog "Ustawienia": created hidden when the program starts, it loads every setting
// from the settings file into its controls and from them into the panel's settings, which follow
// every change of a control at once; each closing, whichever way, writes every setting back.
#include <QDialog>

#include <array>

#include "common/control_state_store.h"
#include "common/file_dialogs.h"
#include "panel/core/panel_settings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace zelvo::common {
class LabeledEdit;
class RadioGroup;
}  // namespace zelvo::common

namespace zelvo::panel {

// The settings dialog's own texts.
inline constexpr char kSettingsCaption[] = "Ustawienia";
inline constexpr char kSoundDialogTitle[] = "Wybierz plik dźwiękowy";

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and loads the settings (the file is the persistence module's file). The
    // browse buttons ask `dialogs` for a sound file.
    SettingsDialog(common::ControlStateStore& controlStates, PanelSettings& settings, common::FileDialogs& dialogs,
                   QWidget* parent);

    // The one handler of the ten browse buttons: the file picked goes into the edit of the
    // clicked button's row; a cancel changes nothing.
    void chooseSoundFile(QPushButton* sender);

    // One row of the sound page.
    struct SoundRow {
        common::LabeledEdit* edit = nullptr;
        QPushButton* button = nullptr;
        QCheckBox* loop = nullptr;
    };
    const SoundRow& soundRow(SoundEvent event) const { return sounds_[static_cast<std::size_t>(event)]; }

protected:
    // Every way of closing (the close button, Escape, accept, reject) ends here: the settings are
    // written, then the dialog closes.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildDialog();
    QWidget* buildGeneralPage();
    QWidget* buildSoundPage();
    void loadSettings();
    void saveSettings();
    // The settings into the general page's controls (before the controls are followed).
    void showGeneralSettings();
    // Every control into the settings.
    void readControls();
    void followControls();

    common::ControlStateStore& controlStates_;
    PanelSettings& settings_;
    common::FileDialogs& dialogs_;

    QTabWidget* pages = nullptr;
    QWidget* generalPage = nullptr;
    QWidget* soundPage = nullptr;
    QCheckBox* savePositionBox = nullptr;
    QCheckBox* showInfoBox = nullptr;
    QSpinBox* operationsSpin = nullptr;
    common::RadioGroup* logLevelGroup = nullptr;
    QSpinBox* timeoutSpin = nullptr;
    QLabel* timeoutLabel = nullptr;
    QSpinBox* maxLogLinesSpin = nullptr;
    QSpinBox* maxOrderReportsSpin = nullptr;
    QCheckBox* weeklyLogMoveBox = nullptr;
    std::array<SoundRow, kSoundEvents> sounds_{};
    QCheckBox* alertWindowBox = nullptr;
};

}  // namespace zelvo::panel
