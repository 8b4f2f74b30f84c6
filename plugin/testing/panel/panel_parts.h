#pragma once
// The panel link and the log it writes to, for tests of the link and the parts above it.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

#include "platform/clock.h"
#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/panel/panel_link.h"
#include "plugin/testing/log/log_parts.h"

namespace zelvo::test {

// The module's shared state, the panel link and the log, wired as the module object wires them.
// Of what the link asks of the rest of the library there is no session to log out and no FIXML
// time-out to lift; the panel's messages go nowhere unless a test sets a handler on the link, and
// its warning boxes to the handler a test sets (none: nowhere).
struct PanelParts : ModuleState {
private:
    NoTraceOutput noTrace_;

public:
    using MessageBoxHandler = std::function<void(std::string_view caption, std::string_view text)>;

    PanelParts(std::filesystem::path workDir, platform::Clock* clock);
    // The link's threads stop before the log they write to goes.
    ~PanelParts();
    PanelParts(const PanelParts&) = delete;
    PanelParts& operator=(const PanelParts&) = delete;

    void setMessageBoxHandler(MessageBoxHandler handler);

    PanelLink panel{*this, log};
    Log log{*this, panel, noTrace_};

private:
    std::mutex messageBoxMutex_;
    MessageBoxHandler messageBox_;
};

}  // namespace zelvo::test
