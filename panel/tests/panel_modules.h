#pragma once
// The module objects the panel's core and main window are built with in the widget tests: boxes
// and sounds that are recorded, the settings at their defaults, a clock the test sets.
#include "common/message_boxes.h"
#include "panel/core/panel_core.h"
#include "panel/core/panel_settings.h"
#include "panel/core/sound_player.h"
#include "platform/clock.h"

namespace zelvo::panel::test {

struct PanelModules {
    common::RecordingMessageBoxes boxes;
    PanelSettings settings;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    RecordingSoundPlayer sounds;

    PanelCore::Modules coreModules() { return {settings, clock, sounds}; }
};

}  // namespace zelvo::panel::test
