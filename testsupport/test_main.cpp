// Test main shared by every test program: each process gets its own config, runtime and working
// folders, so parallel test processes never touch each other's (or the user's) registry store.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "testsupport/temp_dir.h"

namespace zelvo::test {
namespace {
std::unique_ptr<TempDir>& rootHolder() {
    static std::unique_ptr<TempDir> root;
    return root;
}
}  // namespace

const std::filesystem::path& processRoot() { return rootHolder()->path(); }

}  // namespace zelvo::test

int main(int argc, char** argv) {
    using namespace zelvo::test;
    ::testing::InitGoogleTest(&argc, argv);
    rootHolder() = std::make_unique<TempDir>("zelvo-test");
    std::filesystem::create_directories(configDir());
    std::filesystem::create_directories(runtimeDir());
    std::filesystem::create_directories(workDir());
    ::chmod(runtimeDir().c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", configDir().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    if (::chdir(workDir().c_str()) != 0) return 99;
    int rc = RUN_ALL_TESTS();
    if (::chdir("/") != 0) { /* the folder is removed either way */ }
    rootHolder().reset();
    return rc;
}
