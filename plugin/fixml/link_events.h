#pragma once
// What the FIXML transport reports to the session: changes of the link state and the messages
// its notification reader received. The session is the one implementation; Plugin wires it.
#include <string_view>

namespace zelvo {

// A change of the link with the trading application. The values are the statusKIV bits each
// event sets.
enum class LinkEvent : int {
    Connected = 0x1,
    Disconnected = 0x2,
    LoggedIn = 0x4,
    SlowLink = 0x10,
    GoodLink = 0x20,
    Offline = 0x100,
    Online = 0x200,
    EntryClosed = 0x400,
};

class LinkEvents {
public:
    // Applies a link event to the link state (see FixmlSession::setStatus).
    virtual void setStatus(LinkEvent event) = 0;
    // One notification, as read from the asynchronous port, on the reader thread. The saving of
    // what reports change may wait for runEnded(), which the reader calls before it waits for
    // more (and at least every few notifications).
    virtual void notify(std::string_view text) = 0;
    // The reader has no further notification at hand, or stops: what the run's reports changed
    // is saved now.
    virtual void runEnded() = 0;

protected:
    ~LinkEvents() = default;
};

}  // namespace zelvo
