#pragma once
// Runs a program as a child process and collects what it printed and how it ended.
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::host::test {

struct ProcessResult {
    int exitCode = -1;  // 128 + signal when a signal ended it
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
    std::vector<std::string> errLines() const;
};

ProcessResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

}  // namespace zelvo::host::test
