#pragma once
// The binary records that cross between the charting host and the library. Their sizes and
// offsets are fixed by the host: a change here breaks every host that loads us.
#include <cstddef>
#include <cstdint>

namespace zelvo::abi {

enum AflType : std::int32_t { kAflNumber = 1, kAflText = 3 };

#pragma pack(push, 4)
// One argument or result: the value sits at offset 4, a float32 or a pointer to an 8-bit text.
struct AflValue {
    std::int32_t type;
    union {
        float number;
        const char* text;
        std::uint8_t raw[8];
    } value;
};
#pragma pack(pop)
static_assert(sizeof(AflValue) == 12);
static_assert(offsetof(AflValue, value) == 4);

using AflHandler = AflValue (*)(int argCount, AflValue* args);

struct FunctionTableEntry {
    const char* name;
    AflHandler handler;
    std::uint8_t arrayArgs;
    std::uint8_t textArgs;
    std::uint8_t numberArgs;
    std::uint8_t optionalArgs;
    std::uint8_t padding[4];
    const float* defaults;  // float32 defaults of the optional numbers
};
static_assert(sizeof(FunctionTableEntry) == 32);
static_assert(offsetof(FunctionTableEntry, arrayArgs) == 16);
static_assert(offsetof(FunctionTableEntry, defaults) == 24);

using CallAflFn = AflValue (*)(const char* name, int argCount, AflValue* args);
using HostAllocFn = void* (*)(std::size_t size);
using HostFreeFn = void (*)(void* memory);

// The host's site interface: a size, then nine pointer slots of which we use three.
struct SiteInterface {
    std::int32_t size;
    void* unused1;
    void* unused2;
    void* unused3;
    void* unused4;
    CallAflFn callAfl;
    void* unused6;
    HostAllocFn hostAlloc;
    HostFreeFn hostFree;
    void* unused9;
};
static_assert(sizeof(SiteInterface) == 80);
static_assert(offsetof(SiteInterface, callAfl) == 40);
static_assert(offsetof(SiteInterface, hostAlloc) == 56);
static_assert(offsetof(SiteInterface, hostFree) == 64);

struct PluginDescription {
    std::int32_t size;
    std::int32_t type;
    std::int32_t version;
    std::int32_t idCode;
    char name[64];
    char vendor[64];
    std::int32_t certificate;
    std::int32_t minHostVersion;
};
static_assert(sizeof(PluginDescription) == 152);
static_assert(offsetof(PluginDescription, name) == 16);
static_assert(offsetof(PluginDescription, vendor) == 80);
static_assert(offsetof(PluginDescription, certificate) == 144);

constexpr std::int32_t kPluginTypeAfl = 1;
constexpr std::int32_t kPluginVersion = 40000;
constexpr std::int32_t kMinHostVersion = 387000;
constexpr int kFunctionCount = 29;

// The five exports, with C linkage, as the host looks them up.
using GetPluginInfoFn = std::int32_t (*)(PluginDescription*);
using SetSiteInterfaceFn = std::int32_t (*)(const SiteInterface*);
using GetFunctionTableFn = std::int32_t (*)(const FunctionTableEntry**);
using InitFn = std::int32_t (*)();
using ReleaseFn = std::int32_t (*)();

}  // namespace zelvo::abi
