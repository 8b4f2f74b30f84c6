/*
 * Resolves a script's calls against the library's function table: names are looked up ignoring
 * ASCII case, argument counts and kinds are checked, omitted optional numbers get the entry's
 * defaults, and each call is bound to its entry. bindScript runs find and then checkCall on the
 * call of every call step and every wait step of every thread, storing the entry when both pass.
 * buildArguments relies on checkCall having passed for the same arguments, since it indexes the
 * defaults without a bounds check.
 */
#include "standins/host/function_table.h"

#include <algorithm>

#include "standins/host/host_functions.h"

namespace zelvo::host {
namespace {

// Only A to Z are folded, so other bytes, UTF-8 included, must match exactly; giving std::equal
// both ends makes names of different lengths unequal.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// plural(1, "text", "texts") gives "1 text"; zero takes the plural, "0 texts".
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Entries are numbered from 0 and the first failing check of the first bad entry is reported;
// nullopt means every entry has a name, a handler, and defaults whenever it has optional numbers.
std::optional<std::string> FunctionTable::problem() const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& e = entries_[i];
        const std::string which = "entry " + std::to_string(i);
        if (!e.name) return which + " has no name";
        if (!e.handler) return which + " (" + e.name + ") has no handler";
        if (e.optionalArgs > 0 && !e.defaults) return which + " (" + e.name + ") has optional numbers but no defaults";
    }
    return std::nullopt;
}

// The first match in table order wins, and entries without a name are skipped, so a nameless entry
// never matches even an empty name.
const abi::FunctionTableEntry* FunctionTable::find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name && sameName(e.name, name)) return &e;
    return nullptr;
}

// Arguments run texts first, then required numbers, then optional numbers. With 1 text, 2 numbers
// and 1 optional, required is 3 and most is 4, so 2 given yields "F takes 3 to 4 arguments (1
// text, 2 numbers, 1 optional number), 2 given".
std::optional<std::string> checkCall(const abi::FunctionTableEntry& entry, const std::vector<Literal>& args) {
    const std::string name = entry.name;
    if (entry.arrayArgs > 0) return name + " takes array arguments, which a script cannot give";
    const int texts = entry.textArgs;
    const int required = texts + entry.numberArgs;
    const int most = required + entry.optionalArgs;
    const int given = static_cast<int>(args.size());
    if (given < required || given > most) {
        std::string counts = plural(entry.textArgs, "text", "texts") + ", " +
                             plural(entry.numberArgs, "number", "numbers");
        std::string takes = std::to_string(required);
        if (entry.optionalArgs > 0) {
            counts += ", " + plural(entry.optionalArgs, "optional number", "optional numbers");
            takes += " to " + std::to_string(most);
        }
        return name + " takes " + takes + " argument" + (most == 1 ? "" : "s") + " (" + counts + "), " +
               std::to_string(given) + " given";
    }
    // Position alone decides the kind: the first textArgs arguments must be texts and every later
    // one, optional ones included, a number.
    for (int i = 0; i < given; ++i) {
        const bool textDue = i < texts;
        if (args[i].isText != textDue) {
            return "argument " + std::to_string(i + 1) + " of " + name + " must be a " +
                   (textDue ? "text" : "number");
        }
    }
    return std::nullopt;
}

// Defaults are indexed from the first optional slot: with 3 required, 2 optional and 4 given, one
// default is added, defaults[4 - 3], that is defaults[1].
std::vector<abi::AflValue> buildArguments(const abi::FunctionTableEntry& entry, const std::vector<Literal>& args) {
    const std::size_t required = std::size_t(entry.textArgs) + entry.numberArgs;
    std::vector<abi::AflValue> values;
    values.reserve(required + entry.optionalArgs);
    for (const auto& lit : args) values.push_back(lit.isText ? aflText(lit.text.c_str()) : aflNumber(lit.number));
    for (std::size_t i = values.size(); i < required + entry.optionalArgs; ++i) {
        values.push_back(aflNumber(entry.defaults[i - required]));
    }
    return values;
}

void bindScript(Script& script, const FunctionTable& table) {
    // The first bad line of the script is the one reported, whatever thread it belongs to.
    std::optional<ScriptError> first;
    // A later bad line never replaces an earlier one; on the same line the reason noted first
    // stays.
    auto note = [&first](int line, std::string reason) {
        if (!first || line < first->line()) first.emplace(line, std::move(reason));
    };
    for (auto& block : script.threads) {
        for (auto& step : block.steps) {
            auto* call = std::get_if<CallStep>(&step.action);
            // A wait step carries its own call, which is resolved the same way as a plain call
            // step.
            if (auto* wait = std::get_if<WaitStep>(&step.action)) call = &wait->call;
            if (!call) continue;
            const auto* entry = table.find(call->name);
            if (!entry) {
                note(step.line, "unknown function " + call->name);
            } else if (auto why = checkCall(*entry, call->args)) {
                note(step.line, *why);
            } else {
                call->entry = entry;
            }
        }
    }
    // The throw comes only after every thread is scanned, so the lowest bad line is reported;
    // calls already bound keep their entry.
    if (first) throw *first;
}

}  // namespace zelvo::host
