/*
 * Builds a plugin in the fixture's own working folder and clock, and filters its queued panel
 * commands by their first word.
 */
#include "plugin/testing/module/plugin_fixture.h"

namespace zelvo::test {

PluginFixture::PluginFixture(const std::string& tag, OrderFileOps* orderFileOps)
    : WorkFolder(tag), plugin(PluginConfig{dir.path(), &clock, orderFileOps}) {}

std::vector<std::string> PluginFixture::commands(std::string_view word) const {
    return commandsOf(plugin.panel.pendingCommands(), word);
}

}  // namespace zelvo::test
