#include "panel/core/settings_file.h"

#include <algorithm>

namespace zelvo::panel {

namespace {

int within(int value, SettingRange range) { return std::clamp(value, range.min, range.max); }

}  // namespace

void readGeneralSettings(const platform::IniFile& file, std::string_view section, PanelSettings& settings) {
    const PanelSettings defaults;
    const auto number = [&](std::string_view key, int fallback) { return file.readInt(section, key, fallback); };
    settings.SavePos = number("SavePos", defaults.SavePos) != 0;
    settings.AutoInfo = number("AutoInfo", defaults.AutoInfo) != 0;
    settings.Operations = within(number("Operations", defaults.Operations), kOperationsRange);
    // a hand-edited level outside the two would choose no level at all and switch the log off
    settings.Logs = within(number("Logs", defaults.Logs), kLogsRange);
    settings.Timeout = number("Timeout", defaults.Timeout);
    settings.MaxLogs = within(number("MaxLogs", defaults.MaxLogs), kMaxLogsRange);
    settings.MaxOrds = within(number("MaxOrds", defaults.MaxOrds), kMaxOrdsRange);
    settings.DelLog = number("DelLog", defaults.DelLog) != 0;
}

bool writeGeneralSettings(platform::IniFile& file, std::string_view section, const PanelSettings& settings) {
    bool written = true;
    const auto put = [&](std::string_view key, int value) { written = file.writeInt(section, key, value) && written; };
    put("SavePos", settings.SavePos ? 1 : 0);
    put("AutoInfo", settings.AutoInfo ? 1 : 0);
    put("Operations", settings.Operations);
    put("Logs", settings.Logs);
    put("Timeout", settings.Timeout);
    put("MaxLogs", settings.MaxLogs);
    put("MaxOrds", settings.MaxOrds);
    put("DelLog", settings.DelLog ? 1 : 0);
    return written;
}

}  // namespace zelvo::panel
