/*
 * Keeps a mutex-guarded copy of the site record the host hands over and wraps calls into the host.
 * set stores the record. ready and call both need callAfl, hostAlloc and hostFree to be present.
 * call copies the record under the lock and releases the lock before copying text arguments into
 * host memory, calling callAfl and copying the answer out. Each argument text it allocated goes
 * back through hostFree afterwards, whether or not the function ran. trace goes through call, so
 * it does nothing before set.
 */
#include "plugin/host/host_site.h"

#include <cstring>

namespace zelvo {

// Replaces any earlier record whole under the lock, so a concurrent call copies either the old
// record or the new one, never a mix.
void HostSite::set(const abi::SiteInterface& site) {
    std::lock_guard lock(mutex_);
    site_ = site;
    set_ = true;
}

bool HostSite::ready() const {
    std::lock_guard lock(mutex_);
    return set_ && site_.callAfl && site_.hostAlloc && site_.hostFree;
}

void HostSite::trace(std::string_view text) const {
    // the copy handed to _TRACE is given back after the call
    call("_TRACE", {HostArg::text(std::string(text))});
}

// The allocator is read under the lock but called outside it, so host code never runs while mutex_
// is held; size + 1 leaves room for the NUL.
char* HostSite::allocText(std::string_view text) const {
    abi::HostAllocFn alloc;
    {
        std::lock_guard lock(mutex_);
        alloc = set_ ? site_.hostAlloc : nullptr;
    }
    if (!alloc) return nullptr;
    auto* mem = static_cast<char*>(alloc(text.size() + 1));
    if (!mem) return nullptr;
    std::memcpy(mem, text.data(), text.size());
    mem[text.size()] = '\0';
    return mem;
}

std::optional<HostAnswer> HostSite::call(std::string_view name, const std::vector<HostArg>& args) const {
    abi::SiteInterface site;
    {
        std::lock_guard lock(mutex_);
        if (!set_ || !site_.callAfl || !site_.hostAlloc || !site_.hostFree) return std::nullopt;
        // The call works on this copy with the lock released, so a set that runs meanwhile affects
        // only later calls.
        site = site_;
    }
    std::vector<abi::AflValue> values(args.size());
    std::vector<char*> owned;
    bool allocated = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].isText) {
            char* mem = allocText(args[i].str);
            // If any text cannot be allocated, the host function is not called and the answer
            // stays empty; texts allocated before the failure are still given back below.
            if (!mem) {
                allocated = false;
                break;
            }
            owned.push_back(mem);
            values[i].type = abi::kAflText;
            values[i].value.text = mem;
        } else {
            values[i].type = abi::kAflNumber;
            values[i].value.number = args[i].num;
        }
    }
    std::optional<HostAnswer> answer;
    if (allocated) {
        // callAfl needs a NUL-terminated name, and a string_view need not be terminated.
        std::string fn(name);
        abi::AflValue result = site.callAfl(fn.c_str(), static_cast<int>(values.size()), values.data());
        HostAnswer a;
        if (result.type == abi::kAflText) {
            a.type = abi::kAflText;
            // With a null text pointer the answer keeps the text type but no text, so callers must
            // check both.
            if (result.value.text) a.text = std::string(result.value.text);
        } else {
            // anything but a text is read as a number: never follow a pointer we were not given
            a.type = abi::kAflNumber;
            a.number = result.value.number;
        }
        answer = std::move(a);
    }
    // Argument texts are given back only after callAfl has returned, and on the failed-allocation
    // path too.
    for (char* mem : owned) site.hostFree(mem);
    return answer;
}

}  // namespace zelvo
