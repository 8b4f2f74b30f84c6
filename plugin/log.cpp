/*
 * Builds the log's entries: a "[YY-MM-DD HH:MM:SS] " stamp from the module's clock, then a file
 * line and a LOG command line, both with peer text sanitized. entry writes a level-0 entry
 * straight to the file and hands every other level to a LogBatch, which also queues the LOG line.
 * trace forwards text to the host's _TRACE call only while the trace test flag is set.
 */
#include "plugin/log.h"

#include <cstdio>

#include "plugin/host/host_site.h"
#include "plugin/log_batch.h"
#include "plugin/module_state.h"
#include "plugin/panel_lines.h"

namespace zelvo {

Log::Log(const ModuleState& state, PanelLines& panel, const HostSite& host)
    : state_(state), panel_(panel), host_(host), file_(state.workFile(kFileName)) {}

std::filesystem::path Log::filePath() const { return state_.workFile(kFileName); }

std::string Log::prefix() const {
    auto t = state_.clock().localNow();
    char buf[64];
    // The year is printed as t.year - 2000 with no padding. 2026-01-05 09:03:07 gives "[26-01-05
    // 09:03:07] ", which is 20 characters.
    std::snprintf(buf, sizeof buf, "[%d-%02d-%02d %02d:%02d:%02d] ", t.year - 2000, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buf;
}

void Log::appendFileLine(std::string& out, std::string_view stamp, std::string_view text,
                         std::optional<std::string_view> detail) {
    out += stamp;
    protocol::appendSanitized(out, text);
    if (detail) {
        out += ' ';
        protocol::appendSanitized(out, *detail);
    }
    out += "\r\n";
}

std::string Log::logCommand(std::string_view stamp, std::string_view text, std::optional<std::string_view> detail) {
    std::string command = "LOG ";
    command += stamp;
    command += ' ';
    protocol::appendSanitized(command, text);
    command += ' ';
    if (detail) protocol::appendSanitized(command, *detail);
    // The text is cut to one byte under the limit without splitting a UTF-8 character, so with the
    // closing 'X' it never exceeds kLogLineLimit.
    command.resize(cutUtf8(command, kLogLineLimit - 1).size());
    command += 'X';
    return command;
}

void Log::entry(std::string_view text, std::optional<std::string_view> detail, int level) {
    if (level_.load() < 1) return;
    if (level == loglevel::kFile) {
        std::string line;
        line.reserve(20 + text.size() + (detail ? detail->size() + 1 : 0) + 2);
        appendFileLine(line, prefix(), text, detail);
        file_.append(line);
        return;
    }
    // the entry, its LOG line and that line's own entry: one append under the queue lock
    LogBatch batch(*this, panel_);
    batch.write(text, detail, level);
}

void Log::trace(std::string_view text) {
    if ((state_.testFlags.load() & kTestFlagTrace) == 0) return;
    // the copy handed to _TRACE is given back after the call
    host_.call("_TRACE", {HostArg::text(std::string(text))});
}

}  // namespace zelvo
