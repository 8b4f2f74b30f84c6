#pragma once
#include <filesystem>
#include <string>

namespace zelvo::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "zelvo");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folders the test main made for this process: XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_RUNTIME_DIR and the working folder all point into it, so tests that run in parallel never share a file.
const std::filesystem::path& processRoot();
std::filesystem::path configDir();   // $XDG_CONFIG_HOME
std::filesystem::path dataDir();     // $XDG_DATA_HOME
std::filesystem::path runtimeDir();  // $XDG_RUNTIME_DIR
std::filesystem::path workDir();     // the current directory at start

// Path of a program built next to the test executables (set by CMake as ZELVO_BIN_DIR).
std::filesystem::path builtProgram(const std::string& relative);

}  // namespace zelvo::test
