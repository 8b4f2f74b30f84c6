#pragma once
// A module object of its own in a temporary working folder, and helpers to read what it wrote.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "plugin/plugin.h"
#include "testsupport/temp_dir.h"

namespace zelvo::test {

struct PluginFixture {
    // `orderFileOps`: the order file's operations when a test watches them (null: the platform).
    explicit PluginFixture(const std::string& tag = "plugin", OrderFileOps* orderFileOps = nullptr);
    TempDir dir;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};
    Plugin plugin;

    // A file of the working folder as written so far (empty when none).
    std::string workFileText(const std::string& name) const;
    // The log file as written so far (empty when none).
    std::string logText() const { return workFileText("KivAmi.log"); }
    // Queued command lines that start with `word` followed by a blank or the end of the line.
    std::vector<std::string> commands(std::string_view word) const;
    // Writes a file of the working folder byte for byte.
    void writeWorkFile(const std::string& name, std::string_view content) const;
};

// One position of a Statement element built for a test.
struct PositionXml {
    std::string sym;  // empty: no Sym attribute
    std::string qty;  // empty: no Acc110
    std::string blocked;  // empty: no Acc120
    std::string id;       // empty: no ID
};

// <Statement Acct=... [ike=...] [type=...]> with Position and Fund children. An attribute whose
// value is given as nullptr is left out.
std::string statementXml(const char* acct, const char* ike, const char* type,
                         const std::vector<PositionXml>& positions,
                         const std::vector<std::pair<std::string, std::string>>& funds = {});
// A notification holding the given Statement elements.
std::string notificationXml(const std::vector<std::string>& statements);

}  // namespace zelvo::test
