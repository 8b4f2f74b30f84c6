#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys_error.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace zelvo::platform {
namespace fs = std::filesystem;

namespace {

// What the intermediate process tells us through the pipe.
struct Report {
    enum Stage : int { Started, ChangeFolder, Start } stage = Start;
    int error = 0;
    pid_t pid = -1;
};

// posix_spawn's attributes and file actions, released on every way out.
class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attr_);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Only 0..2 pass to the program; the host's signal mask and ignored signals do not.
    int prepare() {
        if (int rc = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) return rc;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        if (int rc = ::posix_spawnattr_setsigmask(&attr_, &none)) return rc;
        if (int rc = ::posix_spawnattr_setsigdefault(&attr_, &all)) return rc;
        return ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attr() const { return &attr_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

bool readReport(int fd, Report& report) {
    char* p = reinterpret_cast<char*>(&report);
    std::size_t got = 0;
    while (got < sizeof report) {
        ssize_t n = ::read(fd, p + got, sizeof report - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

void reap(pid_t pid) {
    int status = 0;
    // ECHILD when the host ignores SIGCHLD or reaps every child itself: nothing left to do
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

SpawnResult spawnDetached(const fs::path& program, const std::vector<std::string>& args,
                          const fs::path& workDir) {
    auto failed = [](std::string text, int err) {
        SpawnResult result;
        static_cast<Outcome&>(result) = Outcome::failure(std::move(text), err);
        return result;
    };
    const std::string given = program.string();
    if (given.find('/') == std::string::npos) {
        return failed("program without a folder (never looked up in PATH): " + given, ENOENT);
    }
    // a relative program is found from our current folder, not from the new one
    std::error_code ec;
    const std::string exe = program.is_absolute() ? given : fs::absolute(program, ec).string();
    if (ec) {
        return failed("cannot resolve " + given + ": " + ec.message(), ec.value());
    }
    const std::string folder = workDir.string();

    // everything the intermediate needs is made before fork: after it, only async-signal-safe calls
    std::vector<std::string> argStore;
    argStore.reserve(args.size() + 1);
    argStore.push_back(given);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (int rc = setup.prepare()) {
        return failed("cannot prepare the start of " + given + ": " + errnoText(rc), rc);
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        int err = errno;
        return failed("cannot start " + given + ": " + errnoText(err), err);
    }
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);

    // No host signal handler may run in the intermediate; the program itself gets an empty mask.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t middle = ::fork();
    if (middle == 0) {
        // The intermediate: starts the program and leaves at once, so the program is handed to
        // init (or a subreaper) and never becomes a zombie of the host.
        Report report;
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            report.stage = Report::ChangeFolder;
            report.error = errno;
        } else if (int rc = ::posix_spawn(&report.pid, exe.c_str(), setup.actions(), setup.attr(),
                                          argv.data(), environ)) {
            report.stage = Report::Start;
            report.error = rc;
        } else {
            report.stage = Report::Started;
        }
        ssize_t n;
        do {
            n = ::write(writeEnd.get(), &report, sizeof report);
        } while (n < 0 && errno == EINTR);
        ::_exit(0);
    }
    int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    writeEnd.reset();
    if (middle < 0) {
        return failed("cannot start " + given + ": " + errnoText(forkError), forkError);
    }

    Report report;
    bool told = readReport(readEnd.get(), report);
    reap(middle);
    if (!told) return failed("cannot start " + given + ": the starting process ended without a word", 0);
    if (report.stage == Report::ChangeFolder)
        return failed("cannot change to folder " + folder + ": " + errnoText(report.error), report.error);
    if (report.stage == Report::Start)
        return failed("cannot start " + given + ": " + errnoText(report.error), report.error);
    SpawnResult result;
    result.ok = true;
    result.pid = report.pid;
    return result;
}

}  // namespace zelvo::platform
