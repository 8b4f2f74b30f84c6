/*
 * Wraps POSIX file calls into Outcome results: whole-file reads and the replacement of a file
 * through a temporary sibling. replaceFileAtomically runs the steps in order. writeTempBeside
 * creates and fills the temporary file; it is then fsynced and closed, renamed over the target,
 * and its folder is fsynced. A failing step removes the temporary file, so the old file stays.
 * Reads and writes interrupted by a signal (EINTR) are retried.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/sys_error.h"
#include "platform/unique_fd.h"

namespace zelvo::platform {
namespace fs = std::filesystem;

namespace {

// Builds messages of the form "what path: errno text" and keeps the errno in the outcome, so that
// callers can test for ENOENT.
Outcome failure(const char* what, const fs::path& path, int err) {
    return Outcome::failure(std::string(what) + " " + path.string() + ": " + errnoText(err), err);
}

// write may take only part of the data, so the loop resumes after the bytes already written; true
// means every byte went out.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

// A name no other writer uses at the same time: our pid and a counter, retried on a clash.
UniqueFd createTemp(const fs::path& target, fs::path& tempPath, mode_t createMode) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target;
        tempPath += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        // O_EXCL makes the open fail rather than reuse an existing file. Only a name clash
        // (EEXIST) moves on to the next counter value; any other error returns the invalid
        // descriptor with errno still set.
        if (fd >= 0 || errno != EEXIST) return UniqueFd(fd);
    }
    // After 100 clashes the caller gets EEXIST as the reason.
    errno = EEXIST;
    return UniqueFd();
}

}  // namespace

Outcome readWholeFile(const fs::path& path, std::string& content) {
    content.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        return failure("cannot open", path, errno);
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            // A failed read leaves content empty, never holding part of the file.
            content.clear();
            return failure("cannot read", path, err);
        }
        content.append(buf, std::size_t(n));
    }
    return {};
}

Outcome writeTempBeside(const fs::path& path, std::string_view content, std::optional<mode_t> mode,
                       TempFile& temp) {
    temp = TempFile{};
    struct stat old{};
    // With no mode given, the existing file's permission bits, including setuid, setgid and
    // sticky, carry over. If the file is missing, mode stays empty and the open uses 0666 less the
    // umask.
    if (!mode && ::stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;

    UniqueFd fd = createTemp(path, temp.path, mode ? *mode : 0666);
    if (!fd.valid()) {
        const int err = errno;
        temp.path.clear();
        return failure("cannot create a temporary file for", path, err);
    }
    auto fail = [&](const char* what) {
        const int err = errno;
        fd.reset();
        ::unlink(temp.path.c_str());
        Outcome outcome = failure(what, temp.path, err);
        temp.path.clear();
        return outcome;
    };
    // fchmod sets the mode exactly, undoing the umask that reduced the open's mode.
    if (mode && ::fchmod(fd.get(), *mode) != 0) return fail("cannot set the mode of");
    if (!writeAll(fd.get(), content)) return fail("cannot write");
    temp.fd = std::move(fd);
    return {};
}

void discardTemp(TempFile& temp) {
    temp.fd.reset();
    if (!temp.path.empty()) ::unlink(temp.path.c_str());
    temp.path.clear();
}

Outcome renameOver(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return failure("cannot replace", to, errno);
    return {};
}

Outcome syncData(int fd) {
    if (::fsync(fd) != 0) return Outcome::failure("cannot flush a file: " + errnoText(errno), errno);
    return {};
}

Outcome syncFolderOf(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return failure("cannot open", folder, errno);
    if (::fsync(dir.get()) != 0) return failure("cannot flush", folder, errno);
    return {};
}

Outcome replaceFileAtomically(const fs::path& path, std::string_view content,
                              std::optional<mode_t> mode) {
    TempFile temp;
    if (Outcome written = writeTempBeside(path, content, mode, temp); !written) return written;
    // A close failure counts too, since a deferred write error may show only there. release hands
    // the descriptor to close, so it is not closed twice.
    if (::fsync(temp.fd.get()) != 0 || ::close(temp.fd.release()) != 0) {
        const int err = errno;
        Outcome outcome = failure("cannot flush", temp.path, err);
        discardTemp(temp);
        return outcome;
    }
    if (Outcome renamed = renameOver(temp.path, path); !renamed) {
        discardTemp(temp);
        return renamed;
    }
    // the rename itself reaches the disk with the folder
    syncFolderOf(path);
    return {};
}

}  // namespace zelvo::platform
