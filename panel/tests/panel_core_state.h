#pragma once
// The panel's state with what it is made of, for the tests of the core: the settings at their
// defaults, the log memo, a clock the test sets, the sounds recorded.
#include "panel/core/log_memo.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "panel/core/sound_player.h"
#include "platform/clock.h"

namespace zelvo::panel::test {

struct PanelCoreState {
    PanelSettings settings;
    LogMemo memo{settings};
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 30, 0}};
    RecordingSoundPlayer player;
    PanelState state{clock, player};
};

}  // namespace zelvo::panel::test
