#pragma once
// A library module object of the harnesses' own: in the scratch folder, on a clock that stands
// still, with a book of today's orders that every input starts from.
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "plugin/plugin.h"

namespace zelvo::fuzz {

class PluginUnderFuzz {
public:
    static constexpr int kToday = 20261214;

    // One per process, made on first use.
    static PluginUnderFuzz& instance();

    Plugin& plugin() { return plugin_; }
    std::filesystem::path workFile(const std::string& name) const { return plugin_.workFile(name); }

    // The book, the instruments, the accounts, the link state, the panel's queue and the files
    // of the working folder as every input finds them: the fixture's orders loaded, no log.
    void reset();

    // The fixture's order file: orders with and without OrdID2, an executed one, a PEG one.
    const std::string& fixtureOrderFile() const { return orderFile_; }

private:
    PluginUnderFuzz();

    platform::ManualClock clock_;
    Plugin plugin_;
    std::string orderFile_;
};

}  // namespace zelvo::fuzz
