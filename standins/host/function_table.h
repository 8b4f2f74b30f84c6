#pragma once
// The library's table of AFL functions as the host reads it, and how a script's call is checked
// against it and turned into the argument records the handler receives.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/host_abi.h"
#include "standins/host/script.h"

namespace zelvo::host {

class FunctionTable {
public:
    FunctionTable() = default;
    explicit FunctionTable(std::span<const abi::FunctionTableEntry> entries) : entries_(entries) {}

    // What makes the table unusable (an entry without a name or handler, optional numbers
    // without defaults), or nothing.
    std::optional<std::string> problem() const;
    // The entry named `name`, without regard to case as AFL names go; the first one wins.
    const abi::FunctionTableEntry* find(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::span<const abi::FunctionTableEntry> entries_;
};

// Why `call` does not fit `entry` (count of arguments, a text where a number is due or the
// other way round), or nothing.
std::optional<std::string> checkCall(const abi::FunctionTableEntry& entry, const std::vector<Literal>& args);

// The handler's arguments in table order: the texts, the numbers, then the optional numbers, those
// left out taken from the table's defaults. `args` must have passed checkCall; text records point
// into `args`.
std::vector<abi::AflValue> buildArguments(const abi::FunctionTableEntry& entry, const std::vector<Literal>& args);

// Binds every call of the script (those of @wait too) to its entry; throws ScriptError for the first call of an
// unknown function or one that does not fit its entry.
void bindScript(Script& script, const FunctionTable& table);

}  // namespace zelvo::host
