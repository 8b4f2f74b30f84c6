/*
 * Helpers that run part of a test in a forked child and then collect its exit code, or wait for a
 * file it writes. forkChild returns the child's pid to the parent, or -1 when fork fails, and
 * waitChild reaps that pid.
 */
#include "platform/tests/fork_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

namespace zelvo::platform::test {

pid_t forkChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 1;
        try {
            rc = body();
        } catch (...) {
            // An exception escaping the body ends the child with code 2 here instead of unwinding
            // further into the test in the child.
            rc = 2;
        }
        ::_exit(rc);
    }
    return pid;
}

int waitChild(pid_t pid) {
    int status = 0;
    // A wait interrupted by a signal is retried; any other wait failure gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool waitForFile(const std::filesystem::path& path, std::string& content,
                 std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            content = s.str();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace zelvo::platform::test
