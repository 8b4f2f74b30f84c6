/*
 * Opens the library with dlopen, resolves all five exports before anything is called, and exposes
 * each as a method; the destructor closes the handle. describe and functionTable check what the
 * library hands back and turn any mismatch into a PluginError naming the file. runHost calls them
 * in order: describe, setSiteInterface, functionTable, init, release.
 */
#include "standins/host/plugin_library.h"

#include <dlfcn.h>

#include <span>

namespace zelvo::host {

PluginLibrary::PluginLibrary(const std::filesystem::path& path) : path_(path) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* error = ::dlerror();
        std::string why = error ? error : "unknown reason";
        // dlerror names the file first; it is named once already
        if (why.starts_with(path.string() + ": ")) why.erase(0, path.string().size() + 2);
        throw PluginError("cannot load " + path.string() + ": " + why);
    }
    try {
        getPluginInfo_ = reinterpret_cast<abi::GetPluginInfoFn>(symbol("GetPluginInfo"));
        setSiteInterface_ = reinterpret_cast<abi::SetSiteInterfaceFn>(symbol("SetSiteInterface"));
        getFunctionTable_ = reinterpret_cast<abi::GetFunctionTableFn>(symbol("GetFunctionTable"));
        init_ = reinterpret_cast<abi::InitFn>(symbol("Init"));
        release_ = reinterpret_cast<abi::ReleaseFn>(symbol("Release"));
    } catch (...) {
        ::dlclose(handle_);
        throw;
    }
}

PluginLibrary::~PluginLibrary() { ::dlclose(handle_); }

void* PluginLibrary::symbol(const char* name) {
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) throw PluginError(path_.string() + " does not export " + name);
    return address;
}

abi::PluginDescription PluginLibrary::describe() {
    // Room behind the record, so a library that writes a longer one is caught, not our stack.
    struct {
        abi::PluginDescription description;
        unsigned char slack[256];
    } record{};
    getPluginInfo_(&record.description);
    const auto& d = record.description;
    if (d.size != static_cast<std::int32_t>(sizeof(abi::PluginDescription))) {
        throw PluginError(path_.string() + ": plug-in description has size " + std::to_string(d.size) +
                          ", expected " + std::to_string(sizeof(abi::PluginDescription)));
    }
    if (d.type != abi::kPluginTypeAfl) {
        throw PluginError(path_.string() + ": plug-in type " + std::to_string(d.type) + ", expected " +
                          std::to_string(abi::kPluginTypeAfl) + " (AFL functions)");
    }
    return d;
}

void PluginLibrary::setSiteInterface(const abi::SiteInterface& site) { setSiteInterface_(&site); }

FunctionTable PluginLibrary::functionTable() {
    const abi::FunctionTableEntry* entries = nullptr;
    // A negative count is an error; a count of 0 with no entries gives an empty table.
    const std::int32_t count = getFunctionTable_(&entries);
    if (count < 0) throw PluginError(path_.string() + ": GetFunctionTable returned " + std::to_string(count));
    if (count > 0 && !entries) throw PluginError(path_.string() + ": GetFunctionTable gave no table");
    // The table views the library's own entries and is valid only until the library is unloaded.
    FunctionTable table(std::span(entries, static_cast<std::size_t>(count)));
    if (auto problem = table.problem()) throw PluginError(path_.string() + ": function table " + *problem);
    return table;
}

void PluginLibrary::init() { init_(); }

void PluginLibrary::release() { release_(); }

}  // namespace zelvo::host
