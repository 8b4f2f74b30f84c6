#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/tests/fork_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::platform {
namespace {

using test::forkChild;
using test::waitChild;

TEST(InstanceLockTest, ASecondHolderInThisProcessIsRefusedUntilTheFirstGoes) {
    auto first = InstanceLock::tryAcquire("kivTarvisorMutex");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::filesystem::exists(zelvo::test::runtimeDir() / "kivTarvisorMutex.lock"));
    EXPECT_EQ(InstanceLock::tryAcquire("kivTarvisorMutex"), nullptr);

    auto other = InstanceLock::tryAcquire("anotherName");  // names are independent
    EXPECT_NE(other, nullptr);

    first.reset();
    EXPECT_NE(InstanceLock::tryAcquire("kivTarvisorMutex"), nullptr);
}

TEST(InstanceLockTest, AnotherProcessIsRefusedAndTheLockIsFreeOnceItsHolderDies) {
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = forkChild([&] {
        ::close(release[1]);  // so the parent's close is our end of file
        auto lock = InstanceLock::tryAcquire("kivTarvisorMutex");
        char c = lock ? 'y' : 'n';
        if (::write(held[1], &c, 1) != 1) return 1;
        ::read(release[0], &c, 1);  // until the parent lets go of us
        ::_exit(0);                 // dies holding it: no destructor runs
    });
    ::close(held[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    EXPECT_EQ(InstanceLock::tryAcquire("kivTarvisorMutex"), nullptr);
    ::close(release[1]);
    EXPECT_EQ(waitChild(holder), 0);
    EXPECT_NE(InstanceLock::tryAcquire("kivTarvisorMutex"), nullptr);
    ::close(held[0]);
}

TEST(InstanceLockTest, WithoutARuntimeFolderTheConfigFolderHoldsTheLock) {
    std::string saved = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    auto lock = InstanceLock::tryAcquire("kivTarvisorMutex");
    EXPECT_NE(lock, nullptr);
    EXPECT_TRUE(std::filesystem::exists(zelvo::test::configDir() / "zelvo" / "kivTarvisorMutex.lock"));
    EXPECT_EQ(InstanceLock::tryAcquire("kivTarvisorMutex"), nullptr);
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST(InstanceLockTest, NamesThatAreNoFileNameAreRefused) {
    for (const char* name : {"", ".", "..", "a/b", "../escape"})
        EXPECT_EQ(InstanceLock::tryAcquire(name), nullptr) << name;
}

}  // namespace
}  // namespace zelvo::platform
