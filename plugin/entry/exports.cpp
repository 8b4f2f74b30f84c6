// The five exports the charting host looks up. Everything else in the library is hidden.
#include <cstring>

#include "plugin/entry/module_object.h"
#include "plugin/host/function_table.h"
#include "plugin/plugin.h"
#include "protocol/host_abi.h"

using namespace zelvo;

namespace {

// Starts zero-filled, so copying name and vendor at most one byte short of their arrays always
// leaves a terminator in the last byte; size records the struct's own size.
abi::PluginDescription makeDescription() {
    abi::PluginDescription d{};
    d.size = sizeof(abi::PluginDescription);
    d.type = abi::kPluginTypeAfl;
    d.version = abi::kPluginVersion;
    d.idCode = 0;
    std::strncpy(d.name, "Plugin KIV-Zelvo", sizeof d.name - 1);
    std::strncpy(d.vendor, "Zelvo Software", sizeof d.vendor - 1);
    d.certificate = 0;
    d.minHostVersion = abi::kMinHostVersion;
    return d;
}

}  // namespace

extern "C" {

// Returns 1 after copying the whole description into the host's struct; returns 0 on a null
// pointer and writes nothing.
__attribute__((visibility("default"))) std::int32_t GetPluginInfo(abi::PluginDescription* info) {
    if (!info) return 0;
    const abi::PluginDescription d = makeDescription();
    std::memcpy(info, &d, sizeof d);
    return 1;
}

__attribute__((visibility("default"))) std::int32_t SetSiteInterface(const abi::SiteInterface* site) {
    if (!site) return 0;
    thePlugin().host.set(*site);
    return 1;
}

// Returns abi::kFunctionCount, the number of entries the table holds, after pointing the host at
// the static table; returns 0 when no place to write is given.
__attribute__((visibility("default"))) std::int32_t GetFunctionTable(const abi::FunctionTableEntry** table) {
    if (!table) return 0;
    *table = functionTable();
    return abi::kFunctionCount;
}

// Init and Release forward to the module object, which is built on first use.
__attribute__((visibility("default"))) std::int32_t Init() { return thePlugin().init(); }

__attribute__((visibility("default"))) std::int32_t Release() { return thePlugin().release(); }

}  // extern "C"
