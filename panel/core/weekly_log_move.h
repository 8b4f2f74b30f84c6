#pragma once
// The weekly move of the library's log: with "DelLog" on, once 7 days have passed since the last
// move, "KivAmi.log" becomes "KivAmi_kopia.log" (last week's copy goes) and "logsDate" remembers
// the day.
#include <filesystem>
#include <string_view>

#include "platform/clock.h"
#include "platform/ini_file.h"

namespace zelvo::panel {

inline constexpr char kLogFileName[] = "KivAmi.log";
inline constexpr char kLogCopyName[] = "KivAmi_kopia.log";

// Whole days from 30 December 1899 to the date (the day numbers "logsDate" holds).
int dayNumber(const platform::LocalTime& date);

// Reads "DelLog" and "logsDate" from `section` of the settings file; `folder` holds the log.
// Nothing is read or written beyond "DelLog" while it is 0. Failures are ignored: start-up goes on.
void moveLogWeekly(platform::IniFile& settings, std::string_view section, platform::Clock& clock,
                   const std::filesystem::path& folder);

}  // namespace zelvo::panel
