/*
 * Reads and writes the eight general keys of the settings file through platform::IniFile, one key
 * per PanelSettings field. Reading starts from a default-constructed PanelSettings, so a missing
 * key takes that default, and four of the numbers are clamped into their control's range. Writing
 * stores switches as 1 or 0 and keeps going after a failed write.
 */
#include "panel/core/settings_file.h"

#include <algorithm>

namespace zelvo::panel {

namespace {

// std::clamp needs min <= max, which all four ranges keep. For example, Operations 25 with {1, 20}
// becomes 20, and 0 becomes 1.
int within(int value, SettingRange range) { return std::clamp(value, range.min, range.max); }

}  // namespace

void readGeneralSettings(const platform::IniFile& file, std::string_view section, PanelSettings& settings) {
    const PanelSettings defaults;
    const auto number = [&](std::string_view key, int fallback) { return file.readInt(section, key, fallback); };
    // Any nonzero number turns a switch on, so a stored 2 or -1 reads as true.
    settings.savePosition = number("SavePos", defaults.savePosition) != 0;
    settings.showInfoOnReport = number("AutoInfo", defaults.showInfoOnReport) != 0;
    settings.operations = within(number("Operations", defaults.operations), kOperationsRange);
    // a hand-edited level outside the two would choose no level at all and switch the log off
    settings.logLevel = within(number("Logs", defaults.logLevel), kLogsRange);
    // Timeout is the only number taken as stored, with no range applied.
    settings.timeout = number("Timeout", defaults.timeout);
    settings.maxLogLines = within(number("MaxLogs", defaults.maxLogLines), kMaxLogsRange);
    settings.maxOrderReports = within(number("MaxOrds", defaults.maxOrderReports), kMaxOrdsRange);
    settings.weeklyLogMove = number("DelLog", defaults.weeklyLogMove) != 0;
}

bool writeGeneralSettings(platform::IniFile& file, std::string_view section, const PanelSettings& settings) {
    bool written = true;
    // The write runs before `&& written`, so an earlier failure never skips a later key. Once
    // false, written stays false.
    const auto put = [&](std::string_view key, int value) { written = file.writeInt(section, key, value) && written; };
    put("SavePos", settings.savePosition ? 1 : 0);
    put("AutoInfo", settings.showInfoOnReport ? 1 : 0);
    put("Operations", settings.operations);
    put("Logs", settings.logLevel);
    put("Timeout", settings.timeout);
    put("MaxLogs", settings.maxLogLines);
    put("MaxOrds", settings.maxOrderReports);
    put("DelLog", settings.weeklyLogMove ? 1 : 0);
    return written;
}

}  // namespace zelvo::panel
