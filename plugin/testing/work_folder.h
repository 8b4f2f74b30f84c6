#pragma once
// A temporary working folder and a clock in the test's hand, which every part of the library is
// built on, with what a test reads and writes there; and the parts of one level of the library
// built in it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "plugin/testing/fixml_test_util.h"
#include "testsupport/temp_dir.h"

namespace zelvo::test {

struct WorkFolder {
    explicit WorkFolder(const std::string& tag) : dir(tag) {}
    TempDir dir;
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 0, 0}};

    // A file of the working folder as written so far (empty when none).
    std::string workFileText(const std::string& name) const { return readWholeFile(dir.path() / name); }
    // The log file as written so far (empty when none).
    std::string logText() const { return workFileText("KivAmi.log"); }
    // Writes a file of the working folder byte for byte.
    void writeWorkFile(const std::string& name, std::string_view content) const;
};

// `Parts` (built from the working folder, the clock and `more`) in a working folder of their own.
// Parts hold the panel's queue of command lines as `panel`.
template <typename Parts>
struct PartsFixture : WorkFolder {
    template <typename... More>
    explicit PartsFixture(const std::string& tag, More&&... more)
        : WorkFolder(tag), parts(dir.path(), &clock, std::forward<More>(more)...) {}
    Parts parts;

    // Queued command lines that start with `word` followed by a blank or the end of the line.
    std::vector<std::string> commands(std::string_view word) const {
        return commandsOf(parts.panel.pendingCommands(), word);
    }
};

}  // namespace zelvo::test
