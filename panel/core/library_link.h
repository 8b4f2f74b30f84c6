#pragma once
// The panel's side of its connection with the library: the messages it sends (each also shown in
// the log memo), the work done when the library connects and when it goes, and the flag that
// ends the panel once the library's connection has closed.
#include <functional>
#include <string_view>

#include "panel/core/log_memo.h"
#include "panel/core/panel_settings.h"
#include "panel/core/sound_player.h"

namespace zelvo::panel {

// The box shown when a message cannot be written.
inline constexpr char kSendFailedCaption[] = "BŁĄD";
inline constexpr char kSendFailedText[] =
    "Brak połączenia z pluginem!\r\n\r\nNie można wykonać operacji.\r\n\r\nUruchom ponownie Amibroker.";

class LibraryLink {
public:
    // Writes a message's bytes to the connection accepted last; false when there is none or the
    // write failed.
    using Writer = std::function<bool(std::string_view bytes)>;
    // Tells the user that a message was lost (the "BŁĄD" box). It must not wait for the user:
    // a send can run inside the handling of a connect.
    using FailureNotice = std::function<void()>;

    LibraryLink(LogMemo& memo, const PanelSettings& settings, SoundAlerts& sounds, Writer writer,
                FailureNotice failed);

    // The one way a CM_ message leaves the panel: the text goes to the log memo, then the text
    // and one NUL to the connection accepted last. When that is not possible the message is lost,
    // the sound of "Brak połączenia z pluginem:" plays (when a file is set) and the failure
    // notice runs.
    void send(std::string_view messageText);

    // The settings the library takes from the panel: CM_ACTIONS (operations per 10 seconds),
    // then CM_SETUP (log level, time-out).
    void sendSettings();

    // The library connected (the new connection is the one accepted last): a blank line and
    // "Połączony" in the log memo, then the settings.
    void libraryConnected();
    // A connection ended: when it was the one accepted last, "Odłączony" and the panel ends.
    void libraryDisconnected(bool wasLatest);

    bool libraryGone() const { return libraryGone_ != 0; }

private:
    LogMemo& memo_;
    const PanelSettings& settings_;
    SoundAlerts& sounds_;
    Writer writer_;
    FailureNotice failed_;
    int libraryGone_ = 0;
};

}  // namespace zelvo::panel
