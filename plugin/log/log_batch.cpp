/*
 * Collects file bytes and panel lines for one batch. Each line records how many batch bytes must
 * reach the file before it may go out. commit appends all the bytes in one call and keeps only the
 * lines whose entry was written.
 */
#include "plugin/log/log_batch.h"

#include "plugin/log/panel_lines.h"

namespace zelvo {

void LogBatch::entry(std::string_view text, std::optional<std::string_view> detail, int level) {
    const int logLevel = log_.level();
    if (logLevel < 1) return;
    const std::string& prefix = stamp();
    std::size_t needsWritten = 0;
    if (level < loglevel::kPanelOnly) {
        Log::appendFileLine(bytes_, prefix, text, detail);
        // This is measured before queueLine appends the LOG line's own level-0 entry, so the line
        // depends only on its entry. A level-2 entry leaves 0 here and its line always goes out.
        needsWritten = bytes_.size();
    }
    if (level != loglevel::kFile && logLevel >= 2) queueLine(Log::logCommand(prefix, text, detail), needsWritten);
}

const std::string& LogBatch::stamp() {
    if (stamp_.empty()) stamp_ = log_.prefix();
    return stamp_;
}

void LogBatch::queueCommand(std::string text) { queueLine(std::move(text), 0); }

void LogBatch::queueLine(std::string text, std::size_t needsWritten) {
    // every queued line is logged as a level-0 entry right where it was queued
    if (log_.level() >= 1) Log::appendFileLine(bytes_, stamp(), text, std::string_view{});
    lines_.push_back({std::move(text), needsWritten});
}

std::vector<std::string> LogBatch::commit() {
    const std::size_t written = bytes_.empty() ? 0 : log_.file_.append(bytes_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (Line& line : lines_)
        if (line.needsWritten <= written) out.push_back(std::move(line.text));
    bytes_.clear();
    lines_.clear();
    return out;
}

void LogBatch::flush() {
    if (lines_.empty()) {
        // Without lines the bytes are written directly, skipping the panel's queue lock.
        if (!bytes_.empty()) commit();
        return;
    }
    panel_.queueBatch(*this);
}

}  // namespace zelvo
