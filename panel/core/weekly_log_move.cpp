#include "panel/core/weekly_log_move.h"

#include <chrono>
#include <system_error>

namespace zelvo::panel {

namespace fs = std::filesystem;

int dayNumber(const platform::LocalTime& date) {
    using namespace std::chrono;
    const sys_days day{year{date.year} / month{static_cast<unsigned>(date.month)} /
                       std::chrono::day{static_cast<unsigned>(date.day)}};
    const sys_days epoch{year{1899} / December / 30};
    return static_cast<int>((day - epoch).count());
}

void moveLogWeekly(platform::IniFile& settings, std::string_view section, platform::Clock& clock,
                   const fs::path& folder) {
    if (settings.readInt(section, "DelLog", 0) == 0) return;
    const int today = dayNumber(clock.localNow());
    const int last = settings.readInt(section, "logsDate", 0);
    if (last <= 0) {
        settings.writeInt(section, "logsDate", today);
        return;
    }
    if (today - last < 7) return;  // also a stored day later than today
    settings.writeInt(section, "logsDate", today);
    std::error_code ignored;
    const fs::path log = folder / kLogFileName;
    const fs::path copy = folder / kLogCopyName;
    if (fs::exists(log, ignored)) {
        // one rename drops last week's copy and moves the log in a single step
        fs::rename(log, copy, ignored);
    } else {
        // no log this week: last week's copy still goes, the log is cleared weekly
        fs::remove(copy, ignored);
    }
}

}  // namespace zelvo::panel
