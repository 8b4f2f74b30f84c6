/*
 * Replaces a file's content through a temporary file beside the target, which takes the target's
 * permission bits (0644 when there is no target), is written, fsynced, closed and renamed over the
 * target, after which the folder is fsynced. Any failure up to the rename removes the temporary
 * file and returns a text naming the path, the step and the system's message.
 */
#include "protocol/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zelvo::protocol {

namespace {

std::string failure(const std::filesystem::path& path, const char* what, int error) {
    std::string text = "Nie można zapisać pliku ";
    text += path.string();
    text += " (";
    text += what;
    text += "): ";
    text += std::generic_category().message(error);
    return text;
}

// Loops because write may accept fewer bytes than asked; an interruption (EINTR) retries, and any
// other error is passed out through error.
bool writeAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string tempName = ".";
    tempName += path.filename().string();
    // For the target cfg/a.txt the template is cfg/.a.txt.XXXXXX; staying in the same folder keeps
    // the later rename on one file system.
    tempName += ".XXXXXX";
    std::string name = (folder / tempName).string();

    // mkostemp writes the random suffix into name in place, so name is the real temporary path
    // that every later unlink uses.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return failure(path, "plik tymczasowy", errno);
    }
    const auto abandon = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(name.c_str());
        return failure(path, what, error);
    };

    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) {
        return abandon("prawa", errno);
    }
    int error = 0;
    if (!writeAll(fd, bytes, error)) {
        return abandon("zapis", error);
    }
    if (::fsync(fd) != 0) {
        return abandon("fsync", errno);
    }
    // A failed close is not followed by abandon, which would close the descriptor a second time;
    // only the file is removed.
    if (::close(fd) != 0) {
        const int closeError = errno;
        ::unlink(name.c_str());
        return failure(path, "zamknięcie", closeError);
    }
    if (::rename(name.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(name.c_str());
        return failure(path, "zmiana nazwy", renameError);
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

}  // namespace zelvo::protocol
