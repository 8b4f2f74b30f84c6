#pragma once
// Entries and command lines collected for one step (a load of the order book, an order's report)
// that reach the log file in one append and the panel's queue together, in the order they were
// given: the same bytes and the same lines as when each went out by itself, without an open, a
// write and a lock per entry. flush() runs at the end of the batch's scope at the latest.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/log/log.h"

namespace zelvo {

class PanelLines;

class LogBatch final : public LogEntries {
public:
    LogBatch(Log& log, PanelLines& panel) : log_(log), panel_(panel) {}
    ~LogBatch() { flush(); }
    LogBatch(const LogBatch&) = delete;
    LogBatch& operator=(const LogBatch&) = delete;

    // As PanelLines::queueCommand: the command line for the panel and its level-0 entry.
    void queueCommand(std::string text);
    // Appends the entries in one write and hands the lines to the panel's queue.
    void flush();

    // For the panel link, under its queue lock: appends the entries and answers the lines to
    // queue. An entry that did not reach the file is dropped whole, LOG line included (a LOG
    // line of a level-2 entry and every other command line go out all the same).
    std::vector<std::string> commit();

private:
    struct Line {
        std::string text;
        std::size_t needsWritten;  // goes out only when the file took this many bytes of the batch
    };

    void entry(std::string_view text, std::optional<std::string_view> detail, int level) override;
    void queueLine(std::string text, std::size_t needsWritten);
    // The batch's entries share one time stamp: they reach the file at one moment.
    const std::string& stamp();

    Log& log_;
    PanelLines& panel_;
    std::string stamp_;
    std::string bytes_;
    std::vector<Line> lines_;
};

}  // namespace zelvo
