/*
 * Adds sanitized entries to the top of the memo and trims the oldest line.
 */
#include "panel/core/log_memo.h"

#include <algorithm>

#include "protocol/command_line.h"

namespace zelvo::panel {

void LogMemo::addLog(std::string_view text) {
    bool dropped = false;
    // A negative limit counts as 0. With limit 0 a memo holding lines stays at one line, while an
    // empty memo still gets its first line.
    if (!lines_.empty() && lines_.size() >= static_cast<std::size_t>(std::max(settings_.maxLogLines, 0))) {
        lines_.pop_back();
        dropped = true;
    }
    lines_.push_front(protocol::sanitizeCommandText(text));
    if (listener_) listener_(dropped, lines_.front());
}

}  // namespace zelvo::panel
