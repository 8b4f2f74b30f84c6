#pragma once
// The command server's listening socket on 127.0.0.1, watched from the UI thread's event loop.
// When a connection cannot be taken for want of descriptors (or for any failure but "none is
// waiting" and "it went away"), the listener stops watching: the waiting connection would wake it
// again at once, for ever. It watches again when the server frees a descriptor (a connection
// closed) or after a short pause, and tells of the shortage once, however long it lasts.
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/socket.h"
#include "platform/unique_fd.h"

namespace zelvo::panel {

class ConnectionListener : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRetryPause{500};

    struct Events {
        // A connection was taken: its descriptor is the receiver's.
        std::function<void(platform::UniqueFd fd)> accepted;
        // Connections cannot be taken now (the errno says why); once until they can again.
        std::function<void(int errnum)> stalled;
    };

    explicit ConnectionListener(Events events, std::chrono::milliseconds retryPause = kRetryPause,
                                QObject* parent = nullptr);
    ~ConnectionListener() override;

    // Listens on 127.0.0.1, port 0; false when that fails.
    bool listen();
    std::uint16_t port() const { return listener_.port(); }

    // A descriptor was freed: when stalled, try again now.
    void retry();
    // Stalled: the listening socket is not watched until a retry.
    bool stalled() const { return stalled_; }
    // How many times a connection was asked for, taken or not.
    std::size_t acceptCalls() const { return acceptCalls_; }

private:
    void acceptWaiting();
    void stall(int errnum);

    Events events_;
    platform::TcpListener listener_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer retryTimer_;
    bool stalled_ = false;
    bool told_ = false;  // the shortage was told; again only once every waiting connection was taken
    std::size_t acceptCalls_ = 0;
};

}  // namespace zelvo::panel
