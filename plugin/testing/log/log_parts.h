#pragma once
// The log with what it is built on, for tests of the parts below the panel link: the panel's
// command lines wait in a queue of the test's own, in the order the log gave them.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/log/panel_lines.h"
#include "plugin/log/trace_output.h"

namespace zelvo::test {

// Command lines for the panel kept until the test reads them, as the panel link keeps them while
// no panel takes them: each logged (level 0) as it is queued, and a batch's entries and lines
// under the queue's lock, so the log shows the lines in queue order.
class QueuedLines final : public PanelLines {
public:
    explicit QueuedLines(Log& log) : log_(log) {}
    void queueCommand(std::string text) override;
    void queueBatch(LogBatch& batch) override;
    // The texts queued so far, oldest first.
    std::vector<std::string> pendingCommands() const;

private:
    Log& log_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A host that gave no trace output: traces go nowhere.
class NoTraceOutput final : public TraceOutput {
public:
    void trace(std::string_view) const override {}
};

// The module's shared state and the log on it, wired as the module object wires them, with the
// panel's lines in a QueuedLines. Traces go to `traceOutput` (null: nowhere).
struct LogParts : ModuleState {
private:
    NoTraceOutput noTrace_;

public:
    LogParts(std::filesystem::path workDir, platform::Clock* clock, const TraceOutput* traceOutput = nullptr);
    LogParts(const LogParts&) = delete;
    LogParts& operator=(const LogParts&) = delete;

    QueuedLines panel{log};
    Log log;
};

}  // namespace zelvo::test
