#include "testsupport/unwritable_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace zelvo::test {

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

UnwritableFolder::UnwritableFolder() : path_(parent_.path() / "unwritable") {
    std::filesystem::create_directory(path_);
    if (::chmod(parent_.path().c_str(), 0755) != 0 || ::chmod(path_.c_str(), 0555) != 0)
        throw std::runtime_error("cannot set the modes of " + path_.string());
}

UnwritableFolder::~UnwritableFolder() {
    // writable again, so the temporary folder can be removed whole
    ::chmod(path_.c_str(), 0700);
}

bool UnwritableFolder::runUnprivileged(const std::function<void()>& body) const {
    if (::geteuid() != 0) {
        body();
        return true;
    }
    // the group first: once the user is nobody, the group can no longer be changed
    if (::setegid(kNobody) != 0) return false;
    if (::seteuid(kNobody) != 0) {
        if (::setegid(0) != 0) throw std::runtime_error("cannot take the root group back");
        return false;
    }
    // a test that went on as nobody would fail for reasons of its own: better to stop here
    struct Restore {
        ~Restore() {
            if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
        }
    } restore;
    body();
    return true;
}

}  // namespace zelvo::test
