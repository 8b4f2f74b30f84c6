/*
 * Keeps the process's TempDir in a function-local static. Entering makes it first, since every
 * folder path derives from processRoot, then creates the folders, points the XDG variables at them
 * and enters the work folder; leaving resets the holder, which removes the tree.
 */
#include "testsupport/process_folders.h"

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

bool enterProcessFolders() {
    rootHolder() = std::make_unique<TempDir>("zelvo-test");
    std::filesystem::create_directories(configDir());
    std::filesystem::create_directories(dataDir());
    std::filesystem::create_directories(runtimeDir());
    std::filesystem::create_directories(workDir());
    ::chmod(runtimeDir().c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", configDir().c_str(), 1);
    ::setenv("XDG_DATA_HOME", dataDir().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return ::chdir(workDir().c_str()) == 0;
}

void leaveProcessFolders() {
    // Out of the tree first, so the current directory is not inside what is being removed.
    if (::chdir("/") != 0) { /* the folder is removed either way */ }
    rootHolder().reset();
}

}  // namespace zelvo::test
