/*
 * Writes each line with its newline in one buffer, so lines from concurrent threads are not cut
 * into pieces. MemoryLineOutput keeps the lines per stream under a mutex for tests.
 */
#include "standins/host/line_output.h"

#include <unistd.h>

#include <cerrno>

namespace zelvo::host {

void FdLineOutput::writeLine(Stream stream, std::string_view line) {
    std::string whole(line);
    whole.push_back('\n');
    const int fd = stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
    const char* data = whole.data();
    std::size_t left = whole.size();
    // Loops over partial writes and retries after EINTR; any other error drops the rest of the
    // line.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // nowhere left to report it
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

void MemoryLineOutput::writeLine(Stream stream, std::string_view line) {
    std::lock_guard lock(mutex_);
    (stream == Stream::Out ? out_ : err_).emplace_back(line);
}

std::vector<std::string> MemoryLineOutput::lines(Stream stream) const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock.
    return stream == Stream::Out ? out_ : err_;
}

}  // namespace zelvo::host
