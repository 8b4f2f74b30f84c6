/*
 * Clears the project record and the page flags, and decides whether closing the window asks about
 * saving.
 */
#include "wizard/core/wizard_state.h"

namespace zelvo::wizard {

void WizardState::resetProject() {
    projectData = ProjectData{};
    for (int page = kStartPage; page <= kSummaryPage; ++page) pageComplete[page] = 0;
}

bool WizardState::closingAsks() const {
    return sourceLines.has_value() && (projectModified != 0 || generatedUnsaved != 0);
}

}  // namespace zelvo::wizard
