/*
 * Accepts waiting connections on a loopback socket whenever the socket notifier reports it
 * readable. Each descriptor is passed on through the accepted event. A hard accept error stalls
 * the listener: the notifier is switched off and a single-shot timer starts. Either the timer or
 * an outside retry turns the notifier back on.
 */
#include "panel/core/connection_listener.h"

#include <cerrno>

namespace zelvo::panel {

ConnectionListener::ConnectionListener(Events events, std::chrono::milliseconds retryPause, QObject* parent)
    : QObject(parent), events_(std::move(events)) {
    // The timer fires once per stall, and a retry that comes earlier stops it.
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(retryPause);
    connect(&retryTimer_, &QTimer::timeout, this, [this] { retry(); });
}

ConnectionListener::~ConnectionListener() = default;

bool ConnectionListener::listen() {
    // Port 0 lets the system choose the port.
    listener_ = platform::TcpListener::listenLoopback(0);
    if (!listener_.valid()) return false;
    notifier_ = std::make_unique<QSocketNotifier>(listener_.fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
    return true;
}

void ConnectionListener::retry() {
    // This does nothing before listen or when the listener is not stalled.
    if (!stalled_ || !notifier_) return;
    stalled_ = false;
    retryTimer_.stop();
    // a connection still waiting wakes the notifier at once
    notifier_->setEnabled(true);
}

void ConnectionListener::acceptWaiting() {
    // The loop drains every waiting connection in one activation until accept reports that none is
    // left.
    while (!stalled_) {
        ++acceptCalls_;
        platform::TcpListener::Accepted taken = listener_.acceptWaiting();
        if (taken.fd.valid()) {
            if (events_.accepted) events_.accepted(std::move(taken.fd));
            continue;
        }
        switch (taken.errnum) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            // Only an empty queue resets told_, so a new shortage after recovery is reported
            // again, while timer retries that fail again stay silent.
            told_ = false;  // every waiting connection was taken
            return;
        case EINTR:
        case ECONNABORTED:
            continue;  // that one went before it was taken; the next may be there
        default:
            stall(taken.errnum);
            return;
        }
    }
}

void ConnectionListener::stall(int errnum) {
    stalled_ = true;
    // Without this the pending connection would keep the notifier firing in a busy loop.
    notifier_->setEnabled(false);
    retryTimer_.start();
    if (told_) return;
    told_ = true;
    if (events_.stalled) events_.stalled(errnum);
}

}  // namespace zelvo::panel
