#pragma once
// The general settings of the panel's settings file: the eight keys the settings dialog reads when
// it is created and writes when it closes (the sound rows go through the control-state
// persistence). A key that is missing takes its default; a number outside its control's range is
// brought into it, so what is sent and saved is always a value the control can hold.
#include <string_view>

#include "panel/core/panel_settings.h"
#include "platform/ini_file.h"

namespace zelvo::panel {

// The panel's settings file, named without a folder (it lives in the user's config folder), and
// the section of its keys.
inline constexpr char kSettingsFile[] = "zelvoAB64.ini";
inline constexpr char kSettingsSection[] = "DATA";

struct SettingRange {
    int min;
    int max;
};
inline constexpr SettingRange kOperationsRange{1, 20};   // csMaxOps
inline constexpr SettingRange kLogsRange{0, 1};          // rgLogs: "Podstawowy", "Szczegółowy"
inline constexpr SettingRange kMaxLogsRange{1, 1000};    // csMaxLogs
inline constexpr SettingRange kMaxOrdsRange{1, 1000};    // csMaxOrds

// Reads, in this order, SavePos, AutoInfo, Operations, Logs, Timeout, MaxLogs, MaxOrds, DelLog.
void readGeneralSettings(const platform::IniFile& file, std::string_view section, PanelSettings& settings);
// Writes the same keys in the same order ("1"/"0" for switches, decimals otherwise); false when a
// write failed (the others are written all the same).
bool writeGeneralSettings(platform::IniFile& file, std::string_view section, const PanelSettings& settings);

}  // namespace zelvo::panel
