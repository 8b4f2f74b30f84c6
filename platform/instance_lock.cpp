#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace zelvo::platform {

std::unique_ptr<InstanceLock> InstanceLock::tryAcquire(const std::string& name) {
    // the name becomes one file name: no folder parts
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return nullptr;
    std::filesystem::path dir = userRuntimeDir();
    if (!ensureDirectory(dir)) return nullptr;
    std::filesystem::path file = dir / (name + ".lock");
    // Each call opens its own description, so a second holder in this process is refused too.
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.valid()) return nullptr;
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd.release()));
}

InstanceLock::~InstanceLock() {
    // the file stays: removing it would let a newcomer lock a fresh file beside a live holder
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zelvo::platform
