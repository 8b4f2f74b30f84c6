/*
 * Tests InstanceLock::tryAcquire. It makes a lock file named after the lock in the runtime folder,
 * or in the zelvo config folder when there is no runtime folder. A second attempt is refused while
 * the lock is held, in this process or in another. The name is free again once the holding lock is
 * reset or its process dies. A bad name or an unusable folder gives Failed with an errno and a
 * message, never HeldByAnother.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/tests/fork_support.h"
#include "testsupport/env_value.h"
#include "testsupport/temp_dir.h"
#include "testsupport/unwritable_folder.h"

namespace zelvo::platform {
namespace {

using test::forkChild;
using test::waitChild;
using Result = InstanceLock::Result;
using zelvo::test::EnvValue;

// An attempt counts only when its result and its lock pointer agree: a lock for Acquired, none for
// HeldByAnother.
bool acquired(const InstanceLock::Attempt& attempt) {
    return attempt.result == Result::Acquired && attempt.lock != nullptr;
}
bool heldByAnother(const InstanceLock::Attempt& attempt) {
    return attempt.result == Result::HeldByAnother && attempt.lock == nullptr;
}

TEST(InstanceLockTest, ASecondHolderInThisProcessIsRefusedUntilTheFirstGoes) {
    auto first = InstanceLock::tryAcquire("kivTarvisorMutex");
    ASSERT_TRUE(acquired(first));
    EXPECT_EQ(first.folder, zelvo::test::runtimeDir());
    EXPECT_TRUE(std::filesystem::exists(zelvo::test::runtimeDir() / "kivTarvisorMutex.lock"));
    EXPECT_TRUE(heldByAnother(InstanceLock::tryAcquire("kivTarvisorMutex")));

    auto other = InstanceLock::tryAcquire("anotherName");  // names are independent
    EXPECT_TRUE(acquired(other));

    // Dropping the held lock frees the name for the next attempt.
    first.lock.reset();
    EXPECT_TRUE(acquired(InstanceLock::tryAcquire("kivTarvisorMutex")));
}

TEST(InstanceLockTest, AnotherProcessIsRefusedAndTheLockIsFreeOnceItsHolderDies) {
    // held carries the child's one-byte outcome to the parent. release keeps the child alive until
    // the parent closes its write end, which gives the child's read end of file.
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = forkChild([&] {
        ::close(release[1]);  // so the parent's close is our end of file
        auto attempt = InstanceLock::tryAcquire("kivTarvisorMutex");
        char c = attempt.lock ? 'y' : 'n';
        // The child fails with 1 if it cannot report to the parent.
        if (::write(held[1], &c, 1) != 1) return 1;
        ::read(release[0], &c, 1);  // until the parent lets go of us
        ::_exit(0);                 // dies holding it: no destructor runs
    });
    ::close(held[1]);
    ::close(release[0]);
    char c = 0;
    // Waiting for this byte ensures the child holds the lock before this process tries it.
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    EXPECT_TRUE(heldByAnother(InstanceLock::tryAcquire("kivTarvisorMutex")));
    ::close(release[1]);
    // The child left through _exit without releasing anything, so the next acquire shows the lock
    // is tied to the living process.
    EXPECT_EQ(waitChild(holder), 0);
    EXPECT_TRUE(acquired(InstanceLock::tryAcquire("kivTarvisorMutex")));
    ::close(held[0]);
}

TEST(InstanceLockTest, WithoutARuntimeFolderTheConfigFolderHoldsTheLock) {
    // With no XDG_RUNTIME_DIR, the lock file is expected under the config folder's zelvo
    // subfolder.
    const EnvValue runtime("XDG_RUNTIME_DIR", nullptr);
    auto attempt = InstanceLock::tryAcquire("kivTarvisorMutex");
    EXPECT_TRUE(acquired(attempt));
    EXPECT_TRUE(std::filesystem::exists(zelvo::test::configDir() / "zelvo" / "kivTarvisorMutex.lock"));
    EXPECT_TRUE(heldByAnother(InstanceLock::tryAcquire("kivTarvisorMutex")));
}

TEST(InstanceLockTest, NamesThatAreNoFileNameAreRefusedAsFailuresNotAsHolders) {
    // An empty name, a dot entry or a name containing a slash each fails with EINVAL and no lock.
    for (const char* name : {"", ".", "..", "a/b", "../escape"}) {
        const InstanceLock::Attempt attempt = InstanceLock::tryAcquire(name);
        EXPECT_EQ(attempt.result, Result::Failed) << name;
        EXPECT_EQ(attempt.lock, nullptr) << name;
        EXPECT_EQ(attempt.failure.errnum, EINVAL) << name;
    }
}

// A lock that cannot be tried is no holder: the attempt says so, names the folder and keeps
// the system's reason.
TEST(InstanceLockTest, ARuntimeFolderTheUserCannotWriteIsAFailureWithItsReason) {
    const zelvo::test::UnwritableFolder folder;
    const EnvValue runtime("XDG_RUNTIME_DIR", folder.path().c_str());
    InstanceLock::Attempt attempt;
    // runUnprivileged reports false when it cannot drop to another user, and the test is then
    // skipped.
    if (!folder.runUnprivileged([&] { attempt = InstanceLock::tryAcquire("kivTarvisorMutex"); }))
        GTEST_SKIP() << "running as root without the right to take another user's IDs";
    EXPECT_EQ(attempt.result, Result::Failed);
    EXPECT_EQ(attempt.lock, nullptr);
    EXPECT_EQ(attempt.folder, folder.path());
    EXPECT_EQ(attempt.failure.errnum, EACCES);
    // The message must name the folder and the errno must be EACCES, and no lock file may be left
    // in it.
    EXPECT_NE(attempt.failure.error.find(folder.path().string()), std::string::npos) << attempt.failure.error;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "kivTarvisorMutex.lock"));
}

TEST(InstanceLockTest, AFallbackFolderThatCannotBeMadeIsAFailureWithItsReason) {
    // no runtime folder, and the config folder would have to be made under a regular file
    const zelvo::test::TempDir scratch;
    const std::filesystem::path file = scratch.path() / "file";
    std::ofstream(file) << "x";
    const EnvValue runtime("XDG_RUNTIME_DIR", nullptr);
    // XDG_CONFIG_HOME points at a regular file, so the zelvo folder beneath it cannot be made. The
    // attempt reports that folder and ENOTDIR.
    const EnvValue config("XDG_CONFIG_HOME", file.c_str());
    const InstanceLock::Attempt attempt = InstanceLock::tryAcquire("kivTarvisorMutex");
    EXPECT_EQ(attempt.result, Result::Failed);
    EXPECT_EQ(attempt.folder, file / "zelvo");
    EXPECT_EQ(attempt.failure.errnum, ENOTDIR);
}

}  // namespace
}  // namespace zelvo::platform
