/*
 * Implements the test queue of panel command lines and wires the log onto the module state, using
 * a trace output that drops everything when the host gave none.
 */
#include "plugin/testing/log/log_parts.h"

#include <utility>

#include "plugin/log/log_batch.h"

namespace zelvo::test {

void QueuedLines::queueCommand(std::string text) {
    std::lock_guard lock(mutex_);
    // Logged under the lock, so the log shows lines in queue order.
    log_.write(text);
    lines_.push_back(std::move(text));
}

void QueuedLines::queueBatch(LogBatch& batch) {
    std::lock_guard lock(mutex_);
    for (std::string& line : batch.commit()) lines_.push_back(std::move(line));
}

std::vector<std::string> QueuedLines::pendingCommands() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

LogParts::LogParts(std::filesystem::path workDir, platform::Clock* clock, const TraceOutput* traceOutput)
    : ModuleState(std::move(workDir), clock), log(*this, panel, traceOutput ? *traceOutput : noTrace_) {}

}  // namespace zelvo::test
