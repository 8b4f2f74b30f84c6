/*
 * Builds FIXML UserReq texts and runs the login, logout and status exchanges on the transport's
 * synchronous port, handing each answer to dispatchFixml, which moves the link state. Login goes
 * in a fixed order: usable port settings, the exchange, a Connected answer, the notification
 * reader, then the guard; each failure stores its code in lastError and returns it, undoing what
 * was already started. The forms without a lock take sessionMutex and call the SessionLock forms.
 * loggedIn_ is set by login once any answer arrives, cleared by logout, and read by release to
 * choose a logout or a bare stop.
 */
#include "plugin/fixml/fixml_session.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <string>

#include "plugin/base/module_state.h"
#include "plugin/fixml/fixml_login.h"
#include "plugin/fixml/fixml_text.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/log/log.h"
#include "plugin/log/panel_lines.h"
#include "protocol/command_texts.h"

namespace zelvo {
namespace {

constexpr int kUserReqLogin = 1;
constexpr int kUserReqLogout = 2;
constexpr int kUserReqStatus = 4;

}  // namespace

std::string FixmlSession::userRequest(int type, std::int32_t id, const FixmlLogin& login, bool forLog) {
    // Printing to memory in compact mode, so the text has no indentation or newlines between
    // elements.
    tinyxml2::XMLPrinter printer(nullptr, true);
    printer.OpenElement("FIXML", true);
    printer.PushAttribute("v", "5.0");
    printer.PushAttribute("r", "20080317");
    printer.PushAttribute("s", "20080314");
    printer.OpenElement("UserReq", true);
    printer.PushAttribute("UserReqID", id);
    printer.PushAttribute("UserReqTyp", type);
    printer.PushAttribute("Username", login.user.c_str());
    printer.PushAttribute("Password", forLog ? "****" : login.password.c_str());
    printer.CloseElement(true);
    printer.CloseElement(true);
    // CStrSize counts the terminating NUL, hence the minus one.
    return std::string(printer.CStr(), printer.CStrSize() - 1);
}

int FixmlSession::quotedInt(std::string_view text, std::string_view key, int defaultValue) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return defaultValue;
    // The quote must follow the key at once: for UserStat="7" with key UserStat= the value is 7,
    // while UserStat= "7" gives the default.
    const std::size_t open = at + key.size();
    if (open >= text.size() || text[open] != '"') return defaultValue;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return defaultValue;
    const std::string_view value = text.substr(open + 1, close - open - 1);
    // An empty or over-long value gives the default, while a value with no digits, such as "x",
    // gives 0.
    if (value.empty() || value.size() > 18) return defaultValue;
    // as atoi reads it: blanks, an optional sign, leading digits; no digits give 0
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ') ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    long long n = 0;  // at most 18 characters: no overflow
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) n = n * 10 + (value[i] - '0');
    if (negative) n = -n;
    // Out-of-range values saturate, so "99999999999" becomes INT32_MAX.
    return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

int FixmlSession::login() {
    SessionLock held(state_.sessionMutex);
    return login(held);
}

int FixmlSession::login(SessionLock& held) {
    FixmlTransport& transport = transport_;
    // Reading the port also stores it for syncExchange; a missing key and a switched-off port both
    // fail here.
    if (transport.readSyncPort() != PortState::Usable) {
        log_.write(errorDescription(err::kPorts));
        state_.lastError.set(err::kPorts);
        return err::kPorts;
    }
    const std::int32_t id = nextUserReqId();
    const FixmlLogin settings = readFixmlLogin();
    // The logged and sent copies share the id and settings; only the password differs.
    log_.write(userRequest(kUserReqLogin, id, settings, true));
    const SyncAnswer answer = transport.syncExchange(userRequest(kUserReqLogin, id, settings, false));
    // No socket could be created, so nothing was sent and the link state is left as it was.
    if (answer.noSocket) {
        log_.write(errorDescription(err::kSocket));
        state_.lastError.set(err::kSocket);
        return err::kSocket;
    }
    if (!answer) {
        log_.write("Brak odpowiedzi na login");
        transport.closeSockets();
        setStatus(LinkEvent::Disconnected);
        state_.lastError.set(err::kLogin);
        return err::kLogin;
    }
    // The answer is masked before logging in case it carries a Password attribute.
    log_.write(maskPassword(*answer.text));
    loggedIn_.store(true);  // whatever it said, the application has heard of this login
    // Only an answer that says "connected" is a login; a refusal is reported as one.
    if (dispatchFixml(*answer.text) != Dispatched::Connected) {
        log_.write(errorDescription(err::kLogin));
        transport.closeSockets();
        state_.lastError.set(err::kLogin);
        return err::kLogin;
    }

    // The session counts as started only once the reader is connected.
    int code = transport.startReader(held);
    if (code == FixmlTransport::kNoConnection) code = err::kAsyncComm;  // no connection on the notification port
    if (code != 0) {
        log_.write(errorDescription(code));
        state_.lastError.set(code);
        return code;
    }
    // the first pass counts from now, however late the thread gets going
    const std::uint32_t guardStart = state_.clock().tickMs();
    // A guard that cannot start takes the reader down with it, so no session is left half running.
    if (!transport.startGuard(held, [this, guardStart] { guardThread(guardStart); })) {
        transport.stopThreads(held);
        log_.write(errorDescription(err::kThread));
        state_.lastError.set(err::kThread);
        return err::kThread;
    }
    state_.lastError.clear();
    return 0;
}

int FixmlSession::logout() {
    SessionLock held(state_.sessionMutex);
    return logout(held);
}

int FixmlSession::logout(SessionLock& held) {
    FixmlTransport& transport = transport_;
    // Threads stop and loggedIn_ clears before the exchange, so even a failed logout leaves
    // release nothing to log out.
    transport.stopSession(held);
    loggedIn_.store(false);
    const std::string request = userRequest(kUserReqLogout, nextUserReqId(), readFixmlLogin(), false);
    const SyncAnswer answer = transport.syncExchange(request);
    if (answer.noSocket) return err::kSocket;
    if (!answer) {
        log_.write("Brak odpowiedzi na logout");
        transport.closeSockets();
        setStatus(LinkEvent::Disconnected);
        return err::kLogout;
    }
    // After a logout the link is down whatever the answer said about it.
    if (dispatchFixml(*answer.text) != Dispatched::LinkLost) setStatus(LinkEvent::Disconnected);
    state_.lastError.clear();
    transport.closeSockets();
    return 0;
}

void FixmlSession::release() {
    SessionLock held(state_.sessionMutex);
    if (loggedIn_.load()) logout(held);
    else transport_.stopSession(held);
}

int FixmlSession::requestStatus() {
    FixmlTransport& transport = transport_;
    const std::string request = userRequest(kUserReqStatus, nextUserReqId(), readFixmlLogin(), false);
    const SyncAnswer answer = transport.syncExchange(request);
    if (answer.noSocket) return err::kSocket;
    if (!answer) {
        // a stop that cut the question short is not a lost link
        if (transport.stopFlag.load()) return err::kLogout;
        log_.write("Brak odpowiedzi na zapytanie o status KIV");
        transport.closeSockets();
        panel_.queueCommand(protocol::cmd::snd(protocol::snd::kStatusUnanswered));
        // On the guard thread this only signals the stop; the kLogout return then breaks the
        // guard's loop.
        transport.stopThreads();
        return err::kLogout;
    }
    log_.write(maskPassword(*answer.text));
    state_.lastError.clear();
    // -10 marks a missing or malformed UserStat: no UserStat, or UserStat="2" or "7", reports the
    // link down, while UserStat="1" leaves it alone.
    const int userStat = quotedInt(*answer.text, "UserStat=", -10);
    if (userStat == -10 || userStat == 2 || userStat == 7) setStatus(LinkEvent::Disconnected);
    return 0;
}

}  // namespace zelvo
