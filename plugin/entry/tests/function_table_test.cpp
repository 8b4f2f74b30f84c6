// The library as the host sees it: loaded through dlopen, its description and its table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/host_abi.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;

namespace {

// Closes the library when the test ends, also when a failed ASSERT returns early.
struct Loaded {
    void* handle = nullptr;
    ~Loaded() {
        if (handle) dlclose(handle);
    }
};

// Looks a name up among the library's exported symbols and casts it to the given function type;
// null when it is absent.
template <typename Fn>
Fn symbol(void* handle, const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

}  // namespace

TEST(LibraryExports, DescriptionAndTableAsTheHostReadsThem) {
    Loaded lib;
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than at a
    // later call; RTLD_LOCAL keeps the library's symbols out of the global namespace.
    lib.handle = dlopen(test::builtProgram("zelvoAB64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib.handle, nullptr) << dlerror();

    auto info = symbol<zelvo::abi::GetPluginInfoFn>(lib.handle, "GetPluginInfo");
    auto table = symbol<zelvo::abi::GetFunctionTableFn>(lib.handle, "GetFunctionTable");
    ASSERT_TRUE(info && table);
    ASSERT_TRUE(symbol<zelvo::abi::SetSiteInterfaceFn>(lib.handle, "SetSiteInterface"));
    ASSERT_TRUE(symbol<zelvo::abi::InitFn>(lib.handle, "Init"));
    ASSERT_TRUE(symbol<zelvo::abi::ReleaseFn>(lib.handle, "Release"));
    // nothing of the core leaks out of the library
    EXPECT_EQ(dlsym(lib.handle, "_ZN5zelvo10thePluginEv"), nullptr);

    zelvo::abi::PluginDescription d;
    // Fills the struct with 0xAB first, so each field checked below, and the terminators at
    // name[63] and vendor[63], must have been written by GetPluginInfo.
    std::memset(&d, 0xAB, sizeof d);
    EXPECT_EQ(info(&d), 1);
    // d.size is sizeof the description as makeDescription stores it.
    EXPECT_EQ(d.size, 152);
    EXPECT_EQ(d.type, 1);
    EXPECT_EQ(d.version, 40000);
    EXPECT_EQ(d.idCode, 0);
    EXPECT_STREQ(d.name, "Plugin KIV-Zelvo");
    EXPECT_EQ(d.name[63], '\0');
    EXPECT_EQ(d.vendor[63], '\0');
    EXPECT_EQ(d.certificate, 0);
    EXPECT_EQ(d.minHostVersion, 387000);

    const zelvo::abi::FunctionTableEntry* entries = nullptr;
    // Expects 29 entries, matching the expectation list below and the loop bound.
    ASSERT_EQ(table(&entries), 29);
    ASSERT_NE(entries, nullptr);

    struct Expect {
        const char* name;
        int texts, numbers, optionals;
    };
    const std::vector<Expect> expected = {
        {"kivInit", 0, 0, 0},          {"kivMode", 1, 0, 0},
        {"kivBuy", 2, 2, 2},           {"kivBuyPEG", 2, 1, 2},
        {"kivSell", 2, 2, 2},          {"kivSellPEG", 2, 1, 2},
        {"kivModify", 1, 3, 2},        {"kivCancel", 1, 0, 0},
        {"kivOnlyReverse", 1, 1, 0},   {"kivSetInterval", 1, 1, 0},
        {"kivCash", 1, 0, 0},          {"kivFreeDeposit", 1, 0, 0},
        {"kivPositions", 1, 0, 0},     {"kivBlockedPositions", 1, 0, 0},
        {"kivPositionsAcc", 2, 0, 0},  {"kivBlockedPositionsAcc", 2, 0, 0},
        {"kivGetStat", 1, 0, 0},       {"kivAskStat", 1, 0, 0},
        {"kivAddTicker", 1, 0, 0},     {"kivGetError", 0, 0, 0},
        {"kivErrorDescription", 0, 1, 0}, {"kivSetChartID", 1, 1, 0},
        {"kivGetSecurity", 1, 1, 0},   {"kivConnection", 0, 1, 0},
        {"kivSessionStat", 1, 0, 0},   {"kivVersion", 0, 0, 0},
        {"kivFIXML", 2, 1, 0},         {"kivSetTrading", 1, 1, 0},
        {"kivSetSecurity", 1, 1, 0},
    };
    // Holds the first defaults pointer seen, so each later entry with optionals must point at that
    // same array.
    const float* sharedDefaults = nullptr;
    // Walks the table by index, so the expected list must stay in the table's order.
    for (int i = 0; i < 29; ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& e = entries[i];
        EXPECT_STREQ(e.name, expected[i].name);
        EXPECT_NE(e.handler, nullptr);
        EXPECT_EQ(e.arrayArgs, 0);
        EXPECT_EQ(e.textArgs, expected[i].texts);
        EXPECT_EQ(e.numberArgs, expected[i].numbers);
        EXPECT_EQ(e.optionalArgs, expected[i].optionals);
        if (e.optionalArgs) {
            ASSERT_NE(e.defaults, nullptr);
            if (!sharedDefaults) sharedDefaults = e.defaults;
            EXPECT_EQ(e.defaults, sharedDefaults);  // one shared zero-filled area
            EXPECT_EQ(e.defaults[0], 0.0f);
            EXPECT_EQ(e.defaults[1], 0.0f);
        }
    }
}
