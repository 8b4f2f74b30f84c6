#pragma once
// The site interface the host hands the library: callAfl, hostAlloc and hostFree. The library
// calls them as plain C functions, so they reach the one HostSite that is alive at the time.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "protocol/host_abi.h"
#include "standins/host/host_functions.h"
#include "standins/host/host_memory.h"
#include "standins/host/line_output.h"

namespace zelvo::host {

class HostSite final : private HostNotices {
public:
    // Becomes the site the C entries reach; only one HostSite may live at a time.
    HostSite(LineOutput& output, platform::Clock& clock);
    ~HostSite() override;
    HostSite(const HostSite&) = delete;
    HostSite& operator=(const HostSite&) = delete;

    // 80 bytes; only callAfl, hostAlloc and hostFree are set.
    const abi::SiteInterface& siteInterface() const { return site_; }

    abi::AflValue callAfl(const char* name, int argCount, abi::AflValue* args);
    void* hostAlloc(std::size_t size);
    void hostFree(void* memory);

    // Shows a handler's result and, as its owner, frees a text result, which must come from
    // hostAlloc. A result that is neither a number nor such a text counts as a fault.
    std::string takeResult(const abi::AflValue& result, std::string_view function);

    // One line on the stream, behind the calling thread's prefix.
    void say(Stream stream, std::string_view text);
    // A fault in how the library uses the host: reported on standard error and counted.
    void fault(std::string_view text);
    int faults() const { return faults_.load(); }

    const HostMemory& memory() const { return memory_; }
    // Reports the blocks from hostAlloc that the library never gave back (not a fault: the
    // library may keep memory, and its _TRACE texts are never freed).
    void reportUnfreed();

private:
    void trace(std::string_view text) override;
    void warning(std::string_view text) override;

    LineOutput& output_;
    platform::Clock& clock_;
    HostMemory memory_;
    std::atomic<int> faults_{0};
    abi::SiteInterface site_{};
};

}  // namespace zelvo::host
