/*
 * Checks how moveLogWeekly reads DelLog and logsDate from the DATA section of an ini file and
 * decides whether the current log replaces last week's copy. It also checks the day numbers that
 * this decision counts in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "panel/core/weekly_log_move.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
namespace fs = std::filesystem;

namespace {

constexpr char kSection[] = "DATA";

// Returns nullopt when the file cannot be opened, so the checks can tell an absent file from an
// empty one.
std::optional<std::string> fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Day 0 is the 30th of December 1899, so the 1st of January 1900 is day 2, after the 30th and the
// 31st.
TEST(WeeklyLogMove, DayNumbersCountFromThe30thOfDecember1899) {
    EXPECT_EQ(panel::dayNumber({1899, 12, 30}), 0);
    EXPECT_EQ(panel::dayNumber({1900, 1, 1}), 2);
    EXPECT_EQ(panel::dayNumber({2000, 1, 1}), 36526);
    EXPECT_EQ(panel::dayNumber({2026, 12, 14}) - panel::dayNumber({2026, 12, 7}), 7);
    EXPECT_EQ(panel::dayNumber({2027, 1, 3}) - panel::dayNumber({2026, 12, 27}), 7);  // over the year
}

TEST(WeeklyLogMove, MovesTheLogOnceSevenDaysHavePassed) {
    const int today = panel::dayNumber({2026, 12, 14});
    struct Case {
        const char* name;
        std::optional<int> delLog;     // nothing: no key
        std::optional<int> logsDate;   // nothing: no key
        bool logExists;
        std::optional<int> logsDateAfter;
        bool moved;       // the log became the copy
        bool copyKept;    // last week's copy is still there
    };
    // DelLog missing or 0 turns the move off. A logsDate that is missing, 0 or negative is only
    // reset to today. A date 6 days back or a future date is left alone. Once 7 or more days have
    // passed, the log becomes the copy and logsDate becomes today.
    const Case cases[] = {
        {"no DelLog", std::nullopt, today - 30, true, today - 30, false, true},
        {"DelLog 0", 0, today - 30, true, today - 30, false, true},
        {"no logsDate", 1, std::nullopt, true, today, false, true},
        {"logsDate 0", 1, 0, true, today, false, true},
        {"logsDate negative", 1, -5, true, today, false, true},
        {"6 days", 1, today - 6, true, today - 6, false, true},
        {"7 days", 1, today - 7, true, today, true, false},
        {"30 days", 1, today - 30, true, today, true, false},
        {"in the future", 1, today + 3, true, today + 3, false, true},
        // the setting clears the log weekly: with no log this week, last week's copy still goes
        {"7 days, no log", 1, today - 7, false, today, false, false},
    };
    // The clock is fixed on the same day as `today`, so the function's notion of today matches the
    // expected logsDate values.
    platform::ManualClock clock(1000, {2026, 12, 14, 9, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one case's files and ini from reaching the next.
        const test::TempDir folder("weekly");
        const fs::path ini = folder.path() / "zelvoAB64.ini";
        std::string iniText = "[DATA]\r\n";
        if (c.delLog) iniText += "DelLog=" + std::to_string(*c.delLog) + "\r\n";
        if (c.logsDate) iniText += "logsDate=" + std::to_string(*c.logsDate) + "\r\n";
        writeFile(ini, iniText);
        if (c.logExists) writeFile(folder.path() / panel::kLogFileName, "this week\r\n");
        // Last week's copy is always present, so each case shows whether the copy survives or is
        // replaced.
        writeFile(folder.path() / panel::kLogCopyName, "last week\r\n");

        platform::IniFile settings(ini);
        panel::moveLogWeekly(settings, kSection, clock, folder.path());

        const platform::IniFile after(ini);
        // When logsDate is expected to stay, the ini must be byte-for-byte unchanged, which shows
        // the function did not write the settings back.
        if (c.logsDateAfter == c.logsDate) {
            EXPECT_EQ(fileText(ini), iniText) << "the settings file is not touched";
        } else {
            // Reads with a default of -1, so a logsDate key that was not written fails the
            // comparison.
            EXPECT_EQ(after.readInt(kSection, "logsDate", -1), *c.logsDateAfter);
        }
        const auto log = fileText(folder.path() / panel::kLogFileName);
        const auto copy = fileText(folder.path() / panel::kLogCopyName);
        // A move leaves no log behind and puts this week's text in the copy.
        if (c.moved) {
            EXPECT_FALSE(log.has_value());
            EXPECT_EQ(copy, "this week\r\n");
        } else {
            EXPECT_EQ(log.has_value(), c.logExists);
            EXPECT_EQ(copy.has_value(), c.copyKept);
            if (copy) {
                EXPECT_EQ(*copy, "last week\r\n");
            }
        }
    }
}

}  // namespace
