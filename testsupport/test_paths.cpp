/*
 * Derives each process folder by joining a fixed name onto processRoot, and a built program's path
 * from the ZELVO_BIN_DIR value the build defines.
 */
#include "testsupport/temp_dir.h"

namespace zelvo::test {

std::filesystem::path configDir() { return processRoot() / "config"; }
std::filesystem::path dataDir() { return processRoot() / "data"; }
std::filesystem::path runtimeDir() { return processRoot() / "runtime"; }
std::filesystem::path workDir() { return processRoot() / "work"; }

std::filesystem::path builtProgram(const std::string& relative) {
    return std::filesystem::path(ZELVO_BIN_DIR) / relative;
}

}  // namespace zelvo::test
