#include "panel/core/main_menu_actions.h"

#include "panel/core/panel_commands.h"

namespace zelvo::panel {

std::string limitsReport(int countActions) {
    // in 64 bits: the count is whatever the library's ACTIONS line said
    const long long left = static_cast<long long>(kDailyOperationLimit) - countActions;
    return "Operacje na zleceniach\r\n"
           "\r\nWykonano: " +
           std::to_string(countActions) + "\r\n\r\nPozostało: " + std::to_string(left);
}

void MainMenuActions::showLimits() {
    InformationWindowModel& window = state_.information;
    window.setText(limitsReport(state_.orders.countActions()));
    window.show();
    window.raise();
}

}  // namespace zelvo::panel
