/*
 * Formats and routes the log's entries. prefix builds the time stamp by hand from the module's
 * clock. appendFileLine and logCommand build the file line and the panel's LOG line from sanitized
 * text. entry sends level-0 entries straight to the LogFile, while other levels go through a
 * LogBatch. trace passes text to the TraceOutput only while the trace test flag is set.
 */
#include "plugin/log/log.h"


#include "plugin/base/module_state.h"
#include "plugin/log/log_batch.h"
#include "plugin/log/panel_lines.h"
#include "plugin/log/trace_output.h"
#include "protocol/numbers.h"

namespace zelvo {

Log::Log(const ModuleState& state, PanelLines& panel, const TraceOutput& traceOutput)
    : state_(state), panel_(panel), traceOutput_(traceOutput), file_(state.workFile(kFileName)) {}

std::filesystem::path Log::filePath() const { return state_.workFile(kFileName); }

namespace {

// printf's "%02d".
void appendTwoDigits(std::string& out, int v) {
    // Only 0 to 99 get the zero-padded pair, so 7 becomes "07". Other values fall back to
    // appendInt, as %02d prints them unpadded.
    if (v >= 0 && v < 100) {
        out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
        return;
    }
    protocol::appendInt(out, v);  // "-5" and "123" are two characters or more already
}

}  // namespace

std::string Log::prefix() const {
    // "[%d-%02d-%02d %02d:%02d:%02d] ", written by hand: it is formatted for every entry
    const auto t = state_.clock().localNow();
    std::string out;
    out.reserve(24);
    out += '[';
    // The year is unpadded, like %d: 2009 gives "9", 1999 gives "-1" and 2126 gives "126".
    protocol::appendInt(out, t.year - 2000);
    out += '-';
    appendTwoDigits(out, t.month);
    out += '-';
    appendTwoDigits(out, t.day);
    out += ' ';
    appendTwoDigits(out, t.hour);
    out += ':';
    appendTwoDigits(out, t.minute);
    out += ':';
    appendTwoDigits(out, t.second);
    out += "] ";
    return out;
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
    // The cut leaves room for the trailing 'X', so the command never exceeds kLogLineLimit bytes.
    // The blank after the text stays even when there is no detail.
    command.resize(cutUtf8(command, kLogLineLimit - 1).size());
    command += 'X';
    return command;
}

void Log::entry(std::string_view text, std::optional<std::string_view> detail, int level) {
    // A log level of 0 or below drops the entry before any file is opened.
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
    traceOutput_.trace(text);
}

}  // namespace zelvo
