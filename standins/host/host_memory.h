#pragma once
// The memory the host lends the library through hostAlloc, with an account of every block, so a
// block freed twice or a pointer the host never handed out is caught instead of corrupting the heap.
#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace zelvo::host {

class HostMemory {
public:
    enum class FreeResult {
        Freed,       // a live block, now given back
        Null,        // a null pointer: nothing to do
        DoubleFree,  // a block from allocate() that was given back before
        NotOurs,     // a pointer allocate() never returned
    };
    struct Usage {
        std::size_t blocks = 0;
        std::size_t bytes = 0;
    };

    HostMemory() = default;
    ~HostMemory();  // gives back whatever is still live
    HostMemory(const HostMemory&) = delete;
    HostMemory& operator=(const HostMemory&) = delete;

    // Null when the system has no memory left.
    void* allocate(std::size_t size);
    // Only a live block is really freed; anything else is reported and left alone.
    FreeResult release(void* memory);
    bool isLive(const void* memory) const;
    Usage live() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<void*, std::size_t> live_;
    // Blocks given back, until the system hands the same address out again.
    std::unordered_set<void*> freed_;
};

}  // namespace zelvo::host
