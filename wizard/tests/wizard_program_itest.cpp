// The built zelvoABKreator, started offscreen with fresh folders, gets through its start and first
// show and keeps running until the test ends it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "testsupport/temp_dir.h"

extern char** environ;

namespace {

TEST(WizardProgram, StartsShowsItsWindowAndRunsUntilEnded) {
    const std::string program = zelvo::test::builtProgram("zelvoABKreator").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    // the test main made the config, runtime and working folders and chose the offscreen platform
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);

    // a crash in start-up or the first show ends the program within this time
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    pid_t done = 0;
    while (done == 0 && std::chrono::steady_clock::now() < end) {
        done = ::waitpid(pid, &status, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(done, 0) << "ended by itself, status " << status;
    if (done == 0) {
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    }
}

}  // namespace
