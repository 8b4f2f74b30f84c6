#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tests/fork_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::platform {
namespace {

namespace fs = std::filesystem;
using test::waitForFile;

// Scripts write their result to a side file and rename it into place, so it is read whole.
void writeScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Our children, zombies included: none may be left by a start.
bool haveChildren() {
    int status = 0;
    return !(::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
}

pid_t parentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = -1;
    rest >> state >> ppid;
    return ppid;
}

class ScopedPath {
public:
    explicit ScopedPath(const std::string& front) {
        const char* old = std::getenv("PATH");
        old_ = old ? old : "";
        ::setenv("PATH", (front + ":" + old_).c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

TEST(ProcessTest, StartsOnlyByExplicitPathNeverThroughPath) {
    const fs::path work = zelvo::test::workDir();
    const fs::path decoyDir = work / "decoys";
    fs::create_directories(decoyDir);
    writeScript(decoyDir / "tool", "echo decoy > '" + (work / "decoy-ran").string() + "'");
    writeScript(work / "tool", "echo real > \"$1.part\" && mv \"$1.part\" \"$1\"");
    ScopedPath path(decoyDir.string());

    SpawnResult bare = spawnDetached("tool", {(work / "bare-out").string()});
    EXPECT_FALSE(bare.ok);
    EXPECT_FALSE(bare.error.empty());

    SpawnResult real = spawnDetached("./tool", {(work / "real-out").string()});
    ASSERT_TRUE(real.ok) << real.error;
    EXPECT_GT(real.pid, 0);
    std::string out;
    ASSERT_TRUE(waitForFile(work / "real-out", out));
    EXPECT_EQ(out, "real\n");
    EXPECT_FALSE(fs::exists(work / "decoy-ran"));
    EXPECT_FALSE(fs::exists(work / "bare-out"));
}

TEST(ProcessTest, RunsInTheGivenFolderWithItsArgumentsAndLeavesOursAlone) {
    const fs::path work = zelvo::test::workDir();
    const fs::path inside = work / "run here";
    fs::create_directories(inside);
    writeScript(work / "where",
                "{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > result.part && mv result.part result");
    const fs::path cwdBefore = fs::current_path();

    // the program is found from our folder, then runs in the given one
    SpawnResult r = spawnDetached("./where", {"two  blanks", "", "zażółć"}, inside);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(fs::current_path(), cwdBefore);
    std::string out;
    ASSERT_TRUE(waitForFile(inside / "result", out));
    EXPECT_EQ(out, fs::canonical(inside).string() + "\n[two  blanks]\n[]\n[zażółć]\n");
}

TEST(ProcessTest, LeavesNoZombieAndTheProgramIsNotOurChild) {
    ASSERT_FALSE(haveChildren());
    SpawnResult quick = spawnDetached("/bin/sh", {"-c", "exit 0"});
    ASSERT_TRUE(quick.ok) << quick.error;
    // exec: the shell becomes the sleep, so the kill below ends the one process that holds our
    // output (a child of the shell would keep ctest's pipe open for its 30 s)
    SpawnResult slow = spawnDetached("/bin/sh", {"-c", "exec sleep 30"});
    ASSERT_TRUE(slow.ok) << slow.error;

    EXPECT_FALSE(haveChildren());
    pid_t parent = parentOf(slow.pid);
    EXPECT_GT(parent, 0);
    EXPECT_NE(parent, ::getpid());
    ::kill(slow.pid, SIGTERM);  // the one we started, by its pid
}

TEST(ProcessTest, FailuresToStartAreReported) {
    const fs::path work = zelvo::test::workDir();
    std::ofstream(work / "not-executable") << "#!/bin/sh\nexit 0\n";
    struct Case {
        const char* program;
        fs::path folder;
        const char* errorPart;
    };
    const Case cases[] = {
        {"./does-not-exist", {}, "No such file"},
        {"./not-executable", {}, "Permission denied"},
        {"/bin/sh", work / "no-such-folder", "no-such-folder"},
        {"/bin/sh", work / "not-executable", "not-executable"},  // a file, not a folder
        {"sh", {}, "PATH"},
    };
    for (const Case& c : cases) {
        SpawnResult r = spawnDetached(c.program, {"-c", "exit 0"}, c.folder);
        EXPECT_FALSE(r.ok) << c.program;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.program << ": " << r.error;
    }
    EXPECT_FALSE(haveChildren());
}

// Starts the program with our standard output on a pipe and reads all it writes there.
std::string runCapturingStdout(const fs::path& program, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return "<no pipe>";
    int savedOut = ::dup(1);
    ::dup2(fds[1], 1);  // standard streams pass to the program
    ::close(fds[1]);
    SpawnResult r = spawnDetached(program, args);
    ::dup2(savedOut, 1);
    ::close(savedOut);
    std::string out;
    char buf[256];
    ssize_t n;
    while (r.ok && ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0) out.append(buf, std::size_t(n));
    ::close(fds[0]);
    return r.ok ? out : "<not started: " + r.error + ">";
}

TEST(ProcessTest, TheProgramGetsNoDescriptorOfOursAndNoBlockedSignals) {
    // a descriptor the host opened without close-on-exec
    int fd = ::open(zelvo::test::workDir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 57), 57);
    ::close(fd);
    EXPECT_EQ(runCapturingStdout("/bin/sh", {"-c", "[ -e /proc/self/fd/57 ] && echo open || echo closed"}),
              "closed\n");
    ::close(57);

    // a signal the calling thread blocks stays blocked only here
    sigset_t term, old;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &term, &old);
    std::string mask = runCapturingStdout("/bin/grep", {"SigBlk", "/proc/self/status"});
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    EXPECT_EQ(mask, "SigBlk:\t0000000000000000\n");
}

}  // namespace
}  // namespace zelvo::platform
