#pragma once
// Single-instance lock: an exclusive flock on a file named after the lock in $XDG_RUNTIME_DIR
// (fallback: the config folder). Freed when the holder closes it or dies.
#include <memory>
#include <string>

namespace zelvo::platform {

class InstanceLock {
public:
    // nullptr when another process (or another InstanceLock in this one) holds the lock.
    static std::unique_ptr<InstanceLock> tryAcquire(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace zelvo::platform
