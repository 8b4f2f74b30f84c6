#pragma once
// The binary interface between the charting host and an AFL library: the records that cross it
// and the five C exports. The library and the host stand-in both speak it. Sizes and offsets are
// fixed by the host (asserted below): a change here breaks every host that loads us.
//
// Call order of the exports (the host, on its own main thread, one call at a time):
//   1. GetPluginInfo(PluginDescription*)   the library fills the host's record; answers 1
//   2. SetSiteInterface(const SiteInterface*)  the library copies what it needs; the record may
//                                          go once the call returns
//   3. GetFunctionTable(const FunctionTableEntry**)  answers the number of entries; the table
//                                          stays valid while the library is loaded
//   4. Init()                              once, before the first AFL call
//   ... AFL calls: the table's handlers run on the host's formula threads, several at a time
//       (one per chart being calculated); a handler may call back into the host through
//       callAfl on the thread that called it, and the host answers on that thread.
//   5. Release()                           once, after the last AFL call has returned
//
// Who owns which text:
//   - Argument texts (AflValue::value.text of a handler's arguments, and of a host function's
//     result) belong to the one who made them and are valid only during the call: copy what
//     must outlive it.
//   - A text result of a handler is memory from hostAlloc; the host takes it over and frees it
//     with hostFree. A handler never returns a pointer to its own memory.
//   - Texts the library passes as arguments to callAfl come from hostAlloc too; the library
//     gives them back with hostFree after the call.
//   - hostAlloc may answer null (no memory): the caller then has no text to give.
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

// The host's site interface: a size, then nine pointer slots of which a library uses three.
// callAfl, hostAlloc and hostFree may be called from any thread the host called the library on.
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

// The five exports, with C linkage, as the host looks them up (in the order listed above).
using GetPluginInfoFn = std::int32_t (*)(PluginDescription*);
using SetSiteInterfaceFn = std::int32_t (*)(const SiteInterface*);
using GetFunctionTableFn = std::int32_t (*)(const FunctionTableEntry**);
using InitFn = std::int32_t (*)();
using ReleaseFn = std::int32_t (*)();

}  // namespace zelvo::abi
