#pragma once
// The answers as the window's controls hold them, and how they become the generator's settings.
// The window takes the snapshot (decimal edits already converted with the user's locale); the
// mapping itself needs no widget.
#include <cstdint>
#include <string>

#include "wizard/core/afl_settings.h"

namespace zelvo::wizard {

enum class CheckState : std::uint8_t { unchecked, checked, grayed };

struct CheckBoxSnapshot {
    CheckState state = CheckState::grayed;
    bool enabled = false;

    bool checked() const { return state == CheckState::checked; }
    bool checkedAndEnabled() const { return checked() && enabled; }
};

// Named after the controls. Item indexes are -1 when nothing is selected; the four decimal edits
// are 0.0 when their text does not convert.
struct ControlsSnapshot {
    CheckBoxSnapshot cbComments{CheckState::checked, true};
    int rgTicker = -1;
    std::string edName;
    int rgAccount = -1;
    std::string edAccount;
    int rgSignals = -1;
    CheckBoxSnapshot cbShow;
    CheckBoxSnapshot cbRefresh;
    std::int32_t csRefresh = 1;
    int rgInterval = -1;
    int cbIntSecs = 3;
    std::int32_t csIntSecs = 300;
    std::int32_t csIntTicks = 100;
    CheckBoxSnapshot cbReverse{CheckState::grayed, true};
    CheckBoxSnapshot cbOneSignal;
    int rgHowPosition = -1;
    int rgPositions = -1;
    std::int32_t csCount = 1;
    std::int32_t csValue = 1;
    int rgOrders = -1;
    int rgDeviation = -1;
    double edOtherPrice = 0.0;
    double edValDev = 0.0;
    double edCentDev = 0.0;
    double edLimAkt = 0.0;
    CheckBoxSnapshot cbLimAkt;
    int rgCentPkt = -1;
    CheckBoxSnapshot cbPEG{CheckState::unchecked, true};
};

// `withComments` first, then the fields in record order, the PEG rule last: a checked PEG box
// clears the activation mode. Boxes other than the comment and PEG boxes count only when
// checked and enabled.
AflSettings readSettings(const ControlsSnapshot& controls);

}  // namespace zelvo::wizard
