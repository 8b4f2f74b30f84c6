#pragma once
// A module object of its own in a temporary working folder, and helpers to read what it wrote.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "plugin/plugin.h"
#include "plugin/testing/statement_xml.h"
#include "plugin/testing/work_folder.h"

namespace zelvo::test {

// The module object built as the parts of one folder are: from its working folder and clock.
struct ModuleParts : Plugin {
    ModuleParts(std::filesystem::path workDir, platform::Clock* clock)
        : Plugin(PluginConfig{std::move(workDir), clock}) {}
};

struct PluginFixture : WorkFolder {
    // `orderFileOps`: the order file's operations when a test watches them (null: the platform).
    explicit PluginFixture(const std::string& tag = "plugin", OrderFileOps* orderFileOps = nullptr);
    Plugin plugin;

    // Queued command lines that start with `word` followed by a blank or the end of the line.
    std::vector<std::string> commands(std::string_view word) const;
};

}  // namespace zelvo::test
