#pragma once
// The library as the host loads it: dlopen, its five exports, its description and its table.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "protocol/host_abi.h"
#include "standins/host/function_table.h"

namespace zelvo::host {

// The library cannot be loaded or is not one the host can use.
class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginLibrary {
public:
    // Loads with RTLD_NOW | RTLD_LOCAL and looks up GetPluginInfo, SetSiteInterface,
    // GetFunctionTable, Init and Release; throws PluginError when one is missing.
    explicit PluginLibrary(const std::filesystem::path& path);
    ~PluginLibrary();  // dlclose
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // GetPluginInfo; throws PluginError unless the record has size 152 and type 1 (AFL functions).
    abi::PluginDescription describe();
    // SetSiteInterface; the library keeps its own copy.
    void setSiteInterface(const abi::SiteInterface& site);
    // GetFunctionTable: as many entries as it returns; throws PluginError for an unusable table.
    FunctionTable functionTable();
    void init();
    void release();

    const std::filesystem::path& path() const { return path_; }

private:
    void* symbol(const char* name);

    std::filesystem::path path_;
    void* handle_ = nullptr;
    abi::GetPluginInfoFn getPluginInfo_ = nullptr;
    abi::SetSiteInterfaceFn setSiteInterface_ = nullptr;
    abi::GetFunctionTableFn getFunctionTable_ = nullptr;
    abi::InitFn init_ = nullptr;
    abi::ReleaseFn release_ = nullptr;
};

}  // namespace zelvo::host
