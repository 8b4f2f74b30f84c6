#pragma once
// The library's log: entries go, by their level and the current log level, to "KivAmi.log" in
// the working folder and to the panel as LOG lines; `trace` writes to the host's trace output.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/log/log_file.h"
#include "protocol/command_line.h"
#include "protocol/text_codec.h"

namespace zelvo {

class ModuleState;
class PanelLines;
class TraceOutput;

namespace loglevel {
constexpr int kFile = 0;       // technical entry: file only
constexpr int kUser = 1;       // file, and the panel while the log level is 2 or more
constexpr int kPanelOnly = 2;  // the panel only (same condition)
}  // namespace loglevel

// Where entries are written: the log itself, or a batch of entries that reach the file in one
// append (LogBatch).
class LogEntries {
public:
    // An absent detail writes nothing after the text; a present one (also empty) writes a blank
    // and the detail. Appends from several threads never interleave inside a line.
    void write(std::string_view text, std::optional<std::string_view> detail = std::string_view{},
               int level = loglevel::kFile) {
        entry(text, detail, level);
    }

protected:
    ~LogEntries() = default;
    virtual void entry(std::string_view text, std::optional<std::string_view> detail, int level) = 0;
};

class Log final : public LogEntries {
public:
    static constexpr const char* kFileName = "KivAmi.log";
    static constexpr std::size_t kLogLineLimit = 1023;  // LOG command text, at most

    // LOG lines go to `panel`, traces to `traceOutput`; the clock, the working folder and the test
    // flags come from `state`.
    Log(const ModuleState& state, PanelLines& panel, const TraceOutput& traceOutput);

    // Order details to the host's trace output, while the trace bit of the test flags is set.
    void trace(std::string_view text);

    // 0 or below: nothing; 1: file; 2 or more: file and panel.
    void setLevel(int level) { level_.store(level); }
    int level() const { return level_.load(); }

    std::filesystem::path filePath() const;
    // "[YY-MM-DD HH:MM:SS] " for the current local time.
    std::string prefix() const;

private:
    friend class LogBatch;

    void entry(std::string_view text, std::optional<std::string_view> detail, int level) override;
    // The file line of an entry: the prefix, the text, a blank and the detail when present, CR LF.
    static void appendFileLine(std::string& out, std::string_view stamp, std::string_view text,
                               std::optional<std::string_view> detail);
    // The LOG command text of an entry for the panel, cut to kLogLineLimit.
    static std::string logCommand(std::string_view stamp, std::string_view text,
                                  std::optional<std::string_view> detail);

    const ModuleState& state_;
    PanelLines& panel_;
    const TraceOutput& traceOutput_;
    std::atomic<int> level_{2};
    LogFile file_;
};

// Texts from peers lose CR, LF and NUL before they go into a line of ours.
inline std::string lineSafe(std::string_view text) { return protocol::sanitizeCommandText(text); }
// At most `limit` bytes of `text`, never cutting a UTF-8 character.
using protocol::cutUtf8;

}  // namespace zelvo
