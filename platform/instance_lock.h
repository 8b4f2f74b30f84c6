#pragma once
// Single-instance lock: an exclusive flock on a file named after the lock in $XDG_RUNTIME_DIR
// (fallback: the config folder). Freed when the holder closes it or dies.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/outcome.h"

namespace zelvo::platform {

class InstanceLock {
public:
    enum class Result {
        Acquired,       // the lock is ours
        HeldByAnother,  // another process (or another InstanceLock in this one) holds it
        Failed,         // the lock could not be tried: the folder or its file cannot be used
    };
    struct Attempt {
        Result result = Result::Failed;
        std::unique_ptr<InstanceLock> lock;  // set when Acquired
        std::filesystem::path folder;        // the folder of the lock file
        Outcome failure;                     // when Failed: why, with the system's errno when it has one
    };

    // Only a lock somebody holds answers HeldByAnother; any other failure is told apart, so a
    // folder that cannot be written never passes for a running holder.
    static Attempt tryAcquire(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace zelvo::platform
