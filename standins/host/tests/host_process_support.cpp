/*
 * Runs a program as a child with posix_spawn, with its stdout and stderr redirected to files in a
 * temporary folder. The parent waits for the child to end and then reads both files back into a
 * ProcessResult. Capturing to files lets the parent wait without reading anything while the child
 * runs.
 */
#include "standins/host/tests/host_process_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testsupport/temp_dir.h"

extern char** environ;

namespace zelvo::host::test {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without a newline is still kept, and an empty text gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<std::string> ProcessResult::outLines() const { return splitLines(out); }
std::vector<std::string> ProcessResult::errLines() const { return splitLines(err); }

ProcessResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
    // The capture files last only as long as this folder, so both are read before it goes out of
    // scope at return.
    zelvo::test::TempDir capture("host-run");
    const auto outPath = capture.path() / "out";
    const auto errPath = capture.path() / "err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 open the capture files, truncated, with access for the
    // owner only.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // argv[0] is the program path, and argStore owns the strings that argv points into, so it must
    // live until posix_spawn has returned.
    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // The child inherits this process's environment, and the path is used as given with no PATH
    // search.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program.string());

    int status = 0;
    // A wait interrupted by a signal is retried, and any other failure throws.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ProcessResult result;
    // An exit code of 3 stays 3, death by signal 9 gives 137, and any other status leaves the
    // default -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

}  // namespace zelvo::host::test
