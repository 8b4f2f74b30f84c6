#include "plugin/log/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelvo {

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::currentLocked() {
    struct stat st {};
    if (fd_ >= 0) {
        // one look-up instead of an open and a close per entry
        if (::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) return true;
        ::close(fd_);  // moved or deleted: the next entry goes to a new file at the path
        fd_ = -1;
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    if (::fstat(fd_, &st) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return true;
}

std::size_t LogFile::append(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (!currentLocked()) return 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace zelvo
