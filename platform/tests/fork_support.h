#pragma once
// Running a piece of a test in a child process, as another program of the user would.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace zelvo::platform::test {

// Forks; the child runs `body` and leaves with its result through _exit (no test teardown).
pid_t forkChild(const std::function<int()>& body);

// Waits for a child from forkChild; its exit code, or -1 when it did not exit normally.
int waitChild(pid_t pid);

// Polls until `path` exists, at most `limit`; true with its content, false when it never came.
// Writers put the file in place with a rename, so it is whole once it is there.
bool waitForFile(const std::filesystem::path& path, std::string& content,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace zelvo::platform::test
