#pragma once
// Where the host's lines go. Formula threads print at the same time, so a line is handed over
// whole and never mixed with another thread's.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::host {

enum class Stream { Out, Err };

class LineOutput {
public:
    virtual ~LineOutput() = default;
    // `line` comes without its line end.
    virtual void writeLine(Stream stream, std::string_view line) = 0;
};

// Standard output and standard error, one write(2) per line.
class FdLineOutput final : public LineOutput {
public:
    void writeLine(Stream stream, std::string_view line) override;
};

// Keeps the lines, for tests.
class MemoryLineOutput final : public LineOutput {
public:
    void writeLine(Stream stream, std::string_view line) override;
    std::vector<std::string> lines(Stream stream) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> out_;
    std::vector<std::string> err_;
};

}  // namespace zelvo::host
