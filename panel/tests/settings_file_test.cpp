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

constexpr char kFile[] = "zelvoAB64.ini";

TEST(SettingsFile, MissingKeysTakeTheirDefaults) {
    PanelSettings settings;
    settings.SavePos = false;
    settings.Operations = 3;
    settings.DelLog = true;
    settings.MaxLogs = 7;
    panel::readGeneralSettings(platform::IniFile(kFile), "DATA", settings);
    EXPECT_TRUE(settings.SavePos);
    EXPECT_TRUE(settings.AutoInfo);
    EXPECT_EQ(settings.Operations, 8);
    EXPECT_EQ(settings.Logs, 0);
    EXPECT_EQ(settings.Timeout, 0);
    EXPECT_EQ(settings.MaxLogs, 100);
    EXPECT_EQ(settings.MaxOrds, 100);
    EXPECT_FALSE(settings.DelLog);
}

TEST(SettingsFile, StoredValuesAreBroughtIntoTheirRanges) {
    struct Case {
        const char* key;
        const char* stored;
        int PanelSettings::*field;
        int value;
    };
    const Case cases[] = {
        {"Operations", "0", &PanelSettings::Operations, 1},
        {"Operations", "50", &PanelSettings::Operations, 20},
        {"Operations", "12", &PanelSettings::Operations, 12},
        {"Logs", "1", &PanelSettings::Logs, 1},
        {"Logs", "7", &PanelSettings::Logs, 1},
        // a level outside the two would send LOG=0, which switches the library's log off
        {"Logs", "-1", &PanelSettings::Logs, 0},
        {"Timeout", "1500", &PanelSettings::Timeout, 1500},
        {"Timeout", "-20", &PanelSettings::Timeout, -20},
        {"MaxLogs", "0", &PanelSettings::MaxLogs, 1},
        {"MaxLogs", "5000", &PanelSettings::MaxLogs, 1000},
        {"MaxOrds", "-3", &PanelSettings::MaxOrds, 1},
        {"MaxOrds", "abc", &PanelSettings::MaxOrds, 1},  // no digits reads as 0
    };
    for (const Case& c : cases) {
        platform::IniFile file(kFile);
        ASSERT_TRUE(file.writeString("DATA", c.key, c.stored));
        PanelSettings settings;
        panel::readGeneralSettings(file, "DATA", settings);
        EXPECT_EQ(settings.*c.field, c.value) << c.key << "=" << c.stored;
        std::filesystem::remove(file.path());
    }
}

TEST(SettingsFile, EveryKeyIsWrittenInOrderBesideTheOthers) {
    platform::IniFile file(kFile);
    ASSERT_TRUE(file.writeString("DATA", "leOrdNew", "/snd/a.wav"));
    ASSERT_TRUE(file.writeInt("DATA", "LEFT", 40));
    PanelSettings settings;
    settings.AutoInfo = false;
    settings.Operations = 20;
    settings.Logs = 1;
    settings.Timeout = 1500;
    settings.MaxLogs = 3;
    settings.DelLog = true;
    ASSERT_TRUE(panel::writeGeneralSettings(file, "DATA", settings));

    std::ifstream in(file.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"[DATA]", "leOrdNew=/snd/a.wav", "LEFT=40", "SavePos=1", "AutoInfo=0",
                                               "Operations=20", "Logs=1", "Timeout=1500", "MaxLogs=3", "MaxOrds=100",
                                               "DelLog=1"}));
}

TEST(PluginErrorSound, AMessageThatCannotGoPlaysTheRowsSoundWhenOneIsSet) {
    PanelSettings settings;
    panel::LogMemo memo{settings};
    panel::RecordingSoundPlayer player;
    panel::SoundAlerts alerts{player};
    int boxes = 0;
    bool connected = true;
    panel::LibraryLink link(
        memo, settings, alerts, [&](std::string_view) { return connected; }, [&] { ++boxes; });

    link.send("<CM_KIV/>");
    connected = false;
    link.send("<CM_KIV/>");  // no file set: only the box
    EXPECT_TRUE(player.played().empty());
    EXPECT_FALSE(alerts.Wycisz1Enabled());
    EXPECT_EQ(boxes, 1);

    settings.sound(panel::SoundEvent::PluginError) = {"/snd/plugin.wav", true};
    link.send("<CM_KIV/>");
    EXPECT_EQ(player.played(), (std::vector<panel::RecordingSoundPlayer::Played>{{"/snd/plugin.wav", true}}));
    EXPECT_TRUE(alerts.Wycisz1Enabled());
    EXPECT_EQ(boxes, 2);
}

}  // namespace
