#pragma once
// Every setting of the panel's settings file, with the value it has when its key is missing. The
// parts of the panel read their settings here, never from the file or a widget.
#include <array>
#include <string>

namespace zelvo::panel {

// The rows of the sound table, in the settings dialog's order.
enum class SoundEvent {
    OrderNew,      // leOrdNew, cbSndNew
    OrderExec,     // leOrdExec, cbSndExec
    OrderMod,      // leOrdMod, cbSndMod
    OrderCancel,   // leOrdAn, cbSndAn
    OrderReject,   // leOrdRej, cbSndRej
    OrderArchive,  // leOrdArch, cbSndArch
    OrderUnknown,  // leOrdNo, cbSndNo
    OrderError,    // leOrdError, cbSndErr
    KivError,      // leKIVError, cbSndKIV
    PluginError,   // lePluginError, cbSndPlugin
};
inline constexpr std::size_t kSoundEvents = 10;

// The keys (and control names) of each row: the sound file's edit and the loop box.
struct SoundKeys {
    const char* path;
    const char* loop;
};
inline constexpr std::array<SoundKeys, kSoundEvents> kSoundKeys = {{
    {"leOrdNew", "cbSndNew"},
    {"leOrdExec", "cbSndExec"},
    {"leOrdMod", "cbSndMod"},
    {"leOrdAn", "cbSndAn"},
    {"leOrdRej", "cbSndRej"},
    {"leOrdArch", "cbSndArch"},
    {"leOrdNo", "cbSndNo"},
    {"leOrdError", "cbSndErr"},
    {"leKIVError", "cbSndKIV"},
    {"lePluginError", "cbSndPlugin"},
}};

struct SoundSetting {
    std::string path;   // the sound file; empty: no sound
    bool loop = false;  // play it until silenced
};

struct PanelSettings {
    // each with its key in the settings file and the settings dialog's control
    bool savePosition = true;       // SavePos, cbSavePos: keep the main window's position in LEFT / TOP
    bool showInfoOnReport = true;   // AutoInfo, cbShowInfo: show the information window on every order report
    int operations = 8;             // Operations, csMaxOps, 1..20: CNT of CM_ACTIONS
    int logLevel = 0;               // Logs, rgLogs, 0 basic / 1 detailed: LOG of CM_SETUP is logLevel + 1
    int timeout = 0;                // Timeout, csTimeout: TIMEOUT of CM_SETUP
    int maxLogLines = 100;          // MaxLogs, csMaxLogs, 1..1000: lines kept in the log memo
    int maxOrderReports = 100;      // MaxOrds, csMaxOrds, 1..1000: order reports kept for the information window
    bool weeklyLogMove = false;     // DelLog, cbDelLog: move the library's log aside once a week
    std::array<SoundSetting, kSoundEvents> sounds{};
    bool showAlertWindow = false;   // cbWinKIV: show the alert window when the link to the trading application fails

    SoundSetting& sound(SoundEvent event) { return sounds[static_cast<std::size_t>(event)]; }
    const SoundSetting& sound(SoundEvent event) const { return sounds[static_cast<std::size_t>(event)]; }
};

}  // namespace zelvo::panel
