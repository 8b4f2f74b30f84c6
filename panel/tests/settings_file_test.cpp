// The general settings of the panel's settings file: defaults for missing keys, values brought into
// their controls' ranges (the log level included), and the keys written back in their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "panel/core/library_link.h"
#include "panel/core/settings_file.h"
#include "platform/ini_file.h"

using namespace zelvo;
using panel::PanelSettings;

namespace {

// The file name every test here opens; the ranges test deletes it after each case so that no case
// sees a key written by another.
constexpr char kFile[] = "zelvoAB64.ini";

TEST(SettingsFile, MissingKeysTakeTheirDefaults) {
    PanelSettings settings;
    // Each field starts away from its default, so each check below shows that the reader set the
    // field rather than leaving it as it was.
    settings.savePosition = false;
    settings.operations = 3;
    settings.weeklyLogMove = true;
    settings.maxLogLines = 7;
    // No key is written before this read, so every field is expected to come out at its default:
    // SavePos and AutoInfo on, eight operations, log level 0, timeout 0, 100 log lines, 100 order
    // reports and weekly log move off.
    panel::readGeneralSettings(platform::IniFile(kFile), "DATA", settings);
    EXPECT_TRUE(settings.savePosition);
    EXPECT_TRUE(settings.showInfoOnReport);
    EXPECT_EQ(settings.operations, 8);
    EXPECT_EQ(settings.logLevel, 0);
    EXPECT_EQ(settings.timeout, 0);
    EXPECT_EQ(settings.maxLogLines, 100);
    EXPECT_EQ(settings.maxOrderReports, 100);
    EXPECT_FALSE(settings.weeklyLogMove);
}

// Each case writes one key into a fresh file and reads it into fresh settings. The expected values
// show the ranges: Operations 1 to 20, Logs 0 to 1, MaxLogs 1 to 1000 and MaxOrds at least 1.
// Timeout is read as stored, even when it is negative.
TEST(SettingsFile, StoredValuesAreBroughtIntoTheirRanges) {
    struct Case {
        const char* key;
        const char* stored;
        // A pointer to member, so one table can check a different int field in each case through
        // settings.*c.field.
        int PanelSettings::*field;
        int value;
    };
    const Case cases[] = {
        {"Operations", "0", &PanelSettings::operations, 1},
        {"Operations", "50", &PanelSettings::operations, 20},
        {"Operations", "12", &PanelSettings::operations, 12},
        {"Logs", "1", &PanelSettings::logLevel, 1},
        {"Logs", "7", &PanelSettings::logLevel, 1},
        // a level outside the two would send LOG=0, which switches the library's log off
        {"Logs", "-1", &PanelSettings::logLevel, 0},
        {"Timeout", "1500", &PanelSettings::timeout, 1500},
        {"Timeout", "-20", &PanelSettings::timeout, -20},
        {"MaxLogs", "0", &PanelSettings::maxLogLines, 1},
        {"MaxLogs", "5000", &PanelSettings::maxLogLines, 1000},
        {"MaxOrds", "-3", &PanelSettings::maxOrderReports, 1},
        {"MaxOrds", "abc", &PanelSettings::maxOrderReports, 1},  // no digits reads as 0
    };
    for (const Case& c : cases) {
        // A new file holds only this case's key, so every other field reads as missing.
        platform::IniFile file(kFile);
        ASSERT_TRUE(file.writeString("DATA", c.key, c.stored));
        PanelSettings settings;
        panel::readGeneralSettings(file, "DATA", settings);
        // The key and stored text are streamed into the failure message, so a failing case is
        // named.
        EXPECT_EQ(settings.*c.field, c.value) << c.key << "=" << c.stored;
        // Removed here, so the next case does not also read this case's key.
        std::filesystem::remove(file.path());
    }
}

// Two keys are already in the section before the write. The expected lines show that they stay
// first and that the general keys follow them in a fixed order. Booleans are written as 0 or 1,
// and fields left unset are written at their defaults (SavePos=1, MaxOrds=100).
TEST(SettingsFile, EveryKeyIsWrittenInOrderBesideTheOthers) {
    platform::IniFile file(kFile);
    ASSERT_TRUE(file.writeString("DATA", "leOrdNew", "/snd/a.wav"));
    ASSERT_TRUE(file.writeInt("DATA", "LEFT", 40));
    PanelSettings settings;
    settings.showInfoOnReport = false;
    settings.operations = 20;
    settings.logLevel = 1;
    settings.timeout = 1500;
    settings.maxLogLines = 3;
    settings.weeklyLogMove = true;
    ASSERT_TRUE(panel::writeGeneralSettings(file, "DATA", settings));

    std::ifstream in(file.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // A trailing carriage return is stripped and blank lines are dropped, so the comparison
        // holds whether the file ends its lines with CRLF or LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"[DATA]", "leOrdNew=/snd/a.wav", "LEFT=40", "SavePos=1", "AutoInfo=0",
                                               "Operations=20", "Logs=1", "Timeout=1500", "MaxLogs=3", "MaxOrds=100",
                                               "DelLog=1"}));
}

// The link gets two callbacks: one reports whether a message could go, and the other counts
// message boxes. A send that cannot go always shows a box. It plays the plugin-error row's sound
// and enables silence only after that row has a file.
TEST(PluginErrorSound, AMessageThatCannotGoPlaysTheRowsSoundWhenOneIsSet) {
    PanelSettings settings;
    panel::LogMemo memo{settings};
    panel::RecordingSoundPlayer player;
    panel::SoundAlerts alerts{player};
    int boxes = 0;
    bool connected = true;
    panel::LibraryLink link(
        memo, settings, alerts, [&](std::string_view) { return connected; }, [&] { ++boxes; });

    // Connected, so this send shows no box; only the later failed sends are counted.
    link.send("<CM_KIV/>");
    connected = false;
    link.send("<CM_KIV/>");  // no file set: only the box
    EXPECT_TRUE(player.played().empty());
    EXPECT_FALSE(alerts.silenceEnabled());
    EXPECT_EQ(boxes, 1);

    // From here on the same failed send also plays this file with its flag and turns the silence
    // item on.
    settings.sound(panel::SoundEvent::PluginError) = {"/snd/plugin.wav", true};
    link.send("<CM_KIV/>");
    EXPECT_EQ(player.played(), (std::vector<panel::RecordingSoundPlayer::Played>{{"/snd/plugin.wav", true}}));
    EXPECT_TRUE(alerts.silenceEnabled());
    EXPECT_EQ(boxes, 2);
}

}  // namespace
