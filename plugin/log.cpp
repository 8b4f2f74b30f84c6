#include "plugin/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "plugin/host/host_site.h"
#include "plugin/module_state.h"
#include "plugin/panel_lines.h"

namespace zelvo {

std::filesystem::path Log::filePath() const { return state_.workFile(kFileName); }

std::string Log::prefix() const {
    auto t = state_.clock().localNow();
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%d-%02d-%02d %02d:%02d:%02d] ", t.year - 2000, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buf;
}

bool Log::appendToFile(const std::string& line) const {
    int fd = ::open(filePath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // one write per entry: O_APPEND keeps concurrent entries whole
    const char* p = line.data();
    std::size_t left = line.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
}

void Log::write(std::string_view text, std::optional<std::string_view> detail, int level) {
    if (level_.load() < 1) return;
    const std::string stamp = prefix();
    const std::string safeText = lineSafe(text);
    const std::string safeDetail = detail ? lineSafe(*detail) : std::string();
    if (level < loglevel::kPanelOnly) {
        std::string line = stamp + safeText;
        if (detail) line += " " + safeDetail;
        line += "\r\n";
        if (!appendToFile(line)) return;  // an entry that cannot be written is dropped whole
    }
    if (level != loglevel::kFile && level_.load() >= 2) {
        std::string command = "LOG " + stamp + " " + safeText + " " + safeDetail;
        command = std::string(cutUtf8(command, kLogLineLimit - 1)) + "X";
        panel_.queueCommand(command);
    }
}

void Log::trace(std::string_view text) {
    if ((state_.testFlags.load() & kTestFlagTrace) == 0) return;
    // the copy handed to _TRACE is given back after the call
    host_.call("_TRACE", {HostArg::text(std::string(text))});
}

}  // namespace zelvo
