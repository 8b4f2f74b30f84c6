// The link state with the trading application and its KIV line for the panel.
#include <string>

#include "plugin/fixml/fixml_session.h"
#include "plugin/plugin.h"

namespace zelvo {
namespace {

struct Event {
    int code;
    const char* text;
};

constexpr Event kEvents[] = {
    {1, "Plugin połączony z KIV"},     {2, "Plugin odłączony od KIV"},
    {4, "Plugin zalogowany"},          {16, "Mała prędkość transmisji"},
    {32, "Dobra prędkość transmisji"}, {256, "KIV OFF-LINE"},
    {512, "KIV ON-LINE"},              {1024, "KIV bez zleceń"},
};

// The session-report and link-quality bits a statement leaves alone.
constexpr int kKeptByLogin = kiv::kSlowLink | kiv::kGoodLink | kiv::kOffline | kiv::kOnline | kiv::kEntryClosed;

int apply(int event, int s) {
    switch (event) {
        case 1: return (s | kiv::kConnected) & ~kiv::kConnecting;
        case 2: return kiv::kDisconnected;
        // logged in: the link bits go, what the session and link reports said stays
        case 4: return (s & kKeptByLogin) | kiv::kLoggedIn;
        case 16: return (s | kiv::kSlowLink) & ~kiv::kGoodLink;
        case 32: return (s | kiv::kGoodLink) & ~kiv::kSlowLink;
        case 256: return (s | kiv::kOffline) & ~(kiv::kOnline | kiv::kEntryClosed);
        case 512: return (s | kiv::kOnline) & ~(kiv::kOffline | kiv::kEntryClosed);
        case 1024: return (s | kiv::kEntryClosed) & ~kiv::kOnline;
        default: return s;
    }
}

const char* eventText(int event) {
    for (const auto& e : kEvents)
        if (e.code == event) return e.text;
    return nullptr;
}

}  // namespace

void FixmlSession::setStatus(int event) {
    // lock 4 before the queue's lock 5: the change and its KIV line are one step
    std::lock_guard state(plugin_.stateMutex);
    const int before = plugin_.statusKIV.load();
    const int after = apply(event, before);
    plugin_.statusKIV.store(after);

    bool news = false;
    if (event == 16) news = (before & kiv::kSlowLink) == 0;
    else if (event == 4) news = before != after;  // statements come often; log a change only
    else news = before != event;
    if (const char* text = eventText(event); text && news) plugin_.log.write(text);

    plugin_.panel.queueCommand("KIV " + std::to_string(after));
}

}  // namespace zelvo
