/*
 * Binds each formula function to an entry the host can call. The static table holds each
 * function's name, argument counts and defaults. Each entry's handler is a trampoline instance
 * that runs the afl handler on the module object's parts and turns its result into the host's
 * value type. Text results are copied into memory obtained through the host. A failed allocation
 * or any exception becomes the number 0 with a log entry, so a call always hands the host a value.
 */
#include "plugin/host/function_table.h"

#include <algorithm>
#include <exception>

#include "plugin/entry/module_object.h"
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"

namespace zelvo {
namespace {

abi::AflValue toHost(Plugin& plugin, const AflResult& result) {
    abi::AflValue v{};
    if (!result.isText()) {
        v.type = abi::kAflNumber;
        v.value.number = result.asNumber();
        return v;
    }
    // A text result is handed back only in memory obtained through the host.
    char* mem = plugin.host.allocText(result.asText());
    if (!mem) {
        // no host memory: a number 0 rather than a text the host never gave us
        plugin.log.write("Brak pamięci hosta dla wyniku tekstowego");
        v.type = abi::kAflNumber;
        v.value.number = 0.0f;
        return v;
    }
    v.type = abi::kAflText;
    v.value.text = mem;
    return v;
}

template <afl::Handler F, int Total>
abi::AflValue trampoline(int argCount, abi::AflValue* args) {
    Plugin& plugin = thePlugin();
    try {
        // The host's count is clamped to 0..Total, the entry's declared text, number and optional
        // arguments, so the handler never sees more than the table announced; e.g. argCount 7 for
        // kivBuy (Total 2+2+2 = 6) gives a view of 6, and -1 gives 0.
        AflArgs view(args, std::clamp(argCount, 0, Total));
        return toHost(plugin, F(plugin.parts, view));
    } catch (const std::exception& e) {
        // nothing may unwind into the host
        plugin.log.write("Wyjątek w funkcji AFL", e.what());
    } catch (...) {
        plugin.log.write("Wyjątek w funkcji AFL");
    }
    abi::AflValue v{};
    v.type = abi::kAflNumber;
    v.value.number = 0.0f;
    return v;
}

// Every optional number defaults to 0.
constexpr float kDefaults[2] = {0.0f, 0.0f};

// Each entry holds the function's name as text, its trampoline with Total = texts + numbers +
// optionals, 0 array arguments, the three counts and a zeroed block. The shared kDefaults is set
// only when optionals are declared; its two zeros cover the largest optional count in the table
// (2).
#define ZELVO_ENTRY(fn, texts, numbers, optionals)                                      \
    abi::FunctionTableEntry {                                                           \
        #fn, &trampoline<&afl::fn, (texts) + (numbers) + (optionals)>, 0, (texts), (numbers), \
            (optionals), {0, 0, 0, 0}, (optionals) ? kDefaults : nullptr                \
    }

// The host sees this order and these counts; the export test checks both entry by entry.
const abi::FunctionTableEntry kTable[abi::kFunctionCount] = {
    ZELVO_ENTRY(kivInit, 0, 0, 0),
    ZELVO_ENTRY(kivMode, 1, 0, 0),
    ZELVO_ENTRY(kivBuy, 2, 2, 2),
    ZELVO_ENTRY(kivBuyPEG, 2, 1, 2),
    ZELVO_ENTRY(kivSell, 2, 2, 2),
    ZELVO_ENTRY(kivSellPEG, 2, 1, 2),
    ZELVO_ENTRY(kivModify, 1, 3, 2),
    ZELVO_ENTRY(kivCancel, 1, 0, 0),
    ZELVO_ENTRY(kivOnlyReverse, 1, 1, 0),
    ZELVO_ENTRY(kivSetInterval, 1, 1, 0),
    ZELVO_ENTRY(kivCash, 1, 0, 0),
    ZELVO_ENTRY(kivFreeDeposit, 1, 0, 0),
    ZELVO_ENTRY(kivPositions, 1, 0, 0),
    ZELVO_ENTRY(kivBlockedPositions, 1, 0, 0),
    ZELVO_ENTRY(kivPositionsAcc, 2, 0, 0),
    ZELVO_ENTRY(kivBlockedPositionsAcc, 2, 0, 0),
    ZELVO_ENTRY(kivGetStat, 1, 0, 0),
    ZELVO_ENTRY(kivAskStat, 1, 0, 0),
    ZELVO_ENTRY(kivAddTicker, 1, 0, 0),
    ZELVO_ENTRY(kivGetError, 0, 0, 0),
    ZELVO_ENTRY(kivErrorDescription, 0, 1, 0),
    ZELVO_ENTRY(kivSetChartID, 1, 1, 0),
    ZELVO_ENTRY(kivGetSecurity, 1, 1, 0),
    ZELVO_ENTRY(kivConnection, 0, 1, 0),
    ZELVO_ENTRY(kivSessionStat, 1, 0, 0),
    ZELVO_ENTRY(kivVersion, 0, 0, 0),
    ZELVO_ENTRY(kivFIXML, 2, 1, 0),
    ZELVO_ENTRY(kivSetTrading, 1, 1, 0),
    ZELVO_ENTRY(kivSetSecurity, 1, 1, 0),
};

#undef ZELVO_ENTRY

}  // namespace

const abi::FunctionTableEntry* functionTable() { return kTable; }

}  // namespace zelvo
