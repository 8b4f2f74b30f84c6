// The link state with the trading application and its KIV line for the panel.
#include <string>

#include "plugin/base/module_state.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/log/log.h"
#include "plugin/log/panel_lines.h"
#include "protocol/command_texts.h"

namespace zelvo {
namespace {

struct Event {
    LinkEvent event;
    const char* text;
};

constexpr Event kEvents[] = {
    {LinkEvent::Connected, "Plugin połączony z KIV"},
    {LinkEvent::Disconnected, "Plugin odłączony od KIV"},
    {LinkEvent::LoggedIn, "Plugin zalogowany"},
    {LinkEvent::SlowLink, "Mała prędkość transmisji"},
    {LinkEvent::GoodLink, "Dobra prędkość transmisji"},
    {LinkEvent::Offline, "KIV OFF-LINE"},
    {LinkEvent::Online, "KIV ON-LINE"},
    {LinkEvent::EntryClosed, "KIV bez zleceń"},
};

// The session-report and link-quality bits a statement leaves alone.
constexpr int kKeptByLogin = kiv::kSlowLink | kiv::kGoodLink | kiv::kOffline | kiv::kOnline | kiv::kEntryClosed;

int apply(LinkEvent event, int s) {
    switch (event) {
        case LinkEvent::Connected: return (s | kiv::kConnected) & ~kiv::kConnecting;
        case LinkEvent::Disconnected: return kiv::kDisconnected;
        // logged in: the link bits go, what the session and link reports said stays
        case LinkEvent::LoggedIn: return (s & kKeptByLogin) | kiv::kLoggedIn;
        case LinkEvent::SlowLink: return (s | kiv::kSlowLink) & ~kiv::kGoodLink;
        case LinkEvent::GoodLink: return (s | kiv::kGoodLink) & ~kiv::kSlowLink;
        case LinkEvent::Offline: return (s | kiv::kOffline) & ~(kiv::kOnline | kiv::kEntryClosed);
        case LinkEvent::Online: return (s | kiv::kOnline) & ~(kiv::kOffline | kiv::kEntryClosed);
        case LinkEvent::EntryClosed: return (s | kiv::kEntryClosed) & ~kiv::kOnline;
    }
    return s;
}

const char* eventText(LinkEvent event) {
    for (const auto& e : kEvents)
        if (e.event == event) return e.text;
    return nullptr;
}

}  // namespace

void FixmlSession::setStatus(LinkEvent event) {
    // lock 4 before the queue's lock 5: the change and its KIV line are one step
    std::lock_guard state(state_.stateMutex);
    const int before = state_.statusKIV.load();
    const int after = apply(event, before);
    state_.statusKIV.store(after);

    bool news = false;
    if (event == LinkEvent::SlowLink) news = (before & kiv::kSlowLink) == 0;
    else if (event == LinkEvent::LoggedIn) news = before != after;  // statements come often; log a change only
    else news = before != static_cast<int>(event);  // the state was not this event's bit alone
    if (const char* text = eventText(event); text && news) log_.write(text);

    panel_.queueCommand(protocol::cmd::kiv(after));
}

}  // namespace zelvo
