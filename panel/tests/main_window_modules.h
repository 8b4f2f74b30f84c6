#pragma once
// The module objects the main window is built with in the widget tests: boxes and sounds that are
// recorded, the settings at their defaults, a clock the test sets.
#include "common/control_state_store.h"
#include "common/message_boxes.h"
#include "panel/core/panel_settings.h"
#include "panel/core/sound_player.h"
#include "panel/ui/main_window.h"
#include "platform/clock.h"

namespace zelvo::panel::test {

struct MainWindowModules {
    common::RecordingMessageBoxes boxes;
    common::ControlStateStore controlStates;
    PanelSettings settings;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    RecordingSoundPlayer sounds;

    MainWindow::Modules modules() { return {boxes, controlStates, settings, clock, sounds}; }
};

}  // namespace zelvo::panel::test
