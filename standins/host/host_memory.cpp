/*
 * Wraps malloc and free with a mutex-guarded record of live blocks and their sizes, plus addresses
 * already given back. release checks both records before freeing anything; the destructor frees
 * what is still live.
 */
#include "standins/host/host_memory.h"

#include <cstdlib>

namespace zelvo::host {

HostMemory::~HostMemory() {
    for (auto& [memory, size] : live_) std::free(memory);
}

void* HostMemory::allocate(std::size_t size) {
    // One byte for a zero request keeps it apart from running out of memory; the recorded size
    // stays 0.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) return nullptr;
    std::lock_guard lock(mutex_);
    live_[memory] = size;
    // A reused address is live again, so a later free of it is not a double free.
    freed_.erase(memory);
    return memory;
}

HostMemory::FreeResult HostMemory::release(void* memory) {
    if (!memory) return FreeResult::Null;
    {
        std::lock_guard lock(mutex_);
        auto it = live_.find(memory);
        if (it == live_.end()) {
            return freed_.count(memory) ? FreeResult::DoubleFree : FreeResult::NotOurs;
        }
        live_.erase(it);
        freed_.insert(memory);
    }
    std::free(memory);
    return FreeResult::Freed;
}

bool HostMemory::isLive(const void* memory) const {
    std::lock_guard lock(mutex_);
    return live_.count(const_cast<void*>(memory)) != 0;
}

HostMemory::Usage HostMemory::live() const {
    std::lock_guard lock(mutex_);
    Usage usage;
    usage.blocks = live_.size();
    for (auto& [memory, size] : live_) usage.bytes += size;
    return usage;
}

}  // namespace zelvo::host
