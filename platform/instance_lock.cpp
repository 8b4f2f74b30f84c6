#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"
#include "platform/sys_error.h"
#include "platform/unique_fd.h"

namespace zelvo::platform {

namespace {

InstanceLock::Attempt failed(std::filesystem::path folder, Outcome why) {
    InstanceLock::Attempt attempt;
    attempt.result = InstanceLock::Result::Failed;
    attempt.folder = std::move(folder);
    attempt.failure = std::move(why);
    return attempt;
}

}  // namespace

InstanceLock::Attempt InstanceLock::tryAcquire(const std::string& name) {
    std::filesystem::path dir = userRuntimeDir();
    // the name becomes one file name: no folder parts
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return failed(dir, Outcome::failure("not a file name: " + name, EINVAL));
    if (Outcome made = ensureDirectory(dir); !made) return failed(dir, std::move(made));
    std::filesystem::path file = dir / (name + ".lock");
    // Each call opens its own description, so a second holder in this process is refused too.
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        const int err = errno;
        return failed(dir, Outcome::failure("cannot open " + file.string() + ": " + errnoText(err), err));
    }
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EINTR) continue;
        if (err == EWOULDBLOCK) {
            Attempt held;
            held.result = Result::HeldByAnother;
            held.folder = dir;
            return held;
        }
        return failed(dir, Outcome::failure("cannot lock " + file.string() + ": " + errnoText(err), err));
    }
    Attempt acquired;
    acquired.result = Result::Acquired;
    acquired.lock.reset(new InstanceLock(fd.release()));
    acquired.folder = dir;
    return acquired;
}

InstanceLock::~InstanceLock() {
    // the file stays: removing it would let a newcomer lock a fresh file beside a live holder
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zelvo::platform
