#pragma once
// The main window's log memo: one line per entry, the newest on top, at most "MaxLogs" lines kept
// (read at each entry, so a change of the setting applies to the next line).
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "panel/core/panel_settings.h"

namespace zelvo::panel {

class LogMemo {
public:
    explicit LogMemo(const PanelSettings& settings) : settings_(settings) {}

    // Drops the oldest line when the memo holds "MaxLogs" lines or more (one line per call, so
    // after the setting was lowered the memo keeps its length), then puts the text on top. A
    // line break or NUL inside the text becomes a blank: an entry is one line.
    void addLog(std::string_view text);

    const std::deque<std::string>& lines() const { return lines_; }

    // Called after every entry, for the view: whether the oldest line went, and the new line.
    using Listener = std::function<void(bool droppedOldest, const std::string& added)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    const PanelSettings& settings_;
    std::deque<std::string> lines_;
    Listener listener_;
};

}  // namespace zelvo::panel
