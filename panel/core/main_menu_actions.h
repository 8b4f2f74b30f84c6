#pragma once
// The main menu's own items: the operation-limit report, the accounts window and the silence
// item. (The order items are the order box's actions; the settings, test and trace items the
// trading mode's.) The window forwards the clicks and shows the state.
#include <string>

#include "panel/core/panel_state.h"

namespace zelvo::panel {

// The operation-limit report: today's operations and what is left of the daily limit, which goes
// below 0 once the limit is passed.
std::string limitsReport(int countActions);

class MainMenuActions {
public:
    explicit MainMenuActions(PanelState& state) : state_(state) {}

    // "O &limitach..": the report becomes the information window's content and the window
    // shows in front.
    void showLimits();
    // "O &kontach..": the accounts window shows, as it stands.
    void showAccounts() { state_.accounts.show(); }
    // "&Wycisz": the item is disabled and every sound stops.
    void silence() { state_.sounds.silence(); }

private:
    PanelState& state_;
};

}  // namespace zelvo::panel
