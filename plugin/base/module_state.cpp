/*
 * Builds the shared state, putting the system clock in when none is given, and resolves
 * working-folder file names.
 */
#include "plugin/base/module_state.h"

namespace zelvo {

ModuleState::ModuleState(std::filesystem::path workDir, platform::Clock* clock)
    : workDir_(std::move(workDir)), clock_(clock ? clock : &platform::systemClock()) {}

std::filesystem::path ModuleState::workFile(std::string_view name) const {
    return workDir_.empty() ? std::filesystem::path(name) : workDir_ / name;
}

}  // namespace zelvo
