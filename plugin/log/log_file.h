#pragma once
// "KivAmi.log" held open between entries. The panel moves the file away once a week, and the
// working folder may be a relative one, so before each append the path is looked up again: when
// it names another file (or none), the next entry opens the file at the path anew.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace zelvo {

class LogFile {
public:
    explicit LogFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends the bytes in one write (created when missing). The number of bytes that reached
    // the file: all of them, 0 when it cannot be opened, fewer when a write failed on the way.
    // Appends never interleave: one at a time in this process, O_APPEND against others.
    std::size_t append(std::string_view bytes);

private:
    bool currentLocked();

    const std::filesystem::path path_;
    std::mutex mutex_;  // leaf: held for the look-up and the write only
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace zelvo
