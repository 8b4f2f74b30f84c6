#pragma once
// The panel's command server: listens on 127.0.0.1 (a port the system chooses) on the UI thread,
// event-driven, so every handler runs on the UI thread one at a time, in line order, and its
// reply follows it. Each connection has its own dispatcher; the connection accepted last is
// `latest_`, the one the panel's messages go to. Only a peer of this user is accepted. Out of
// descriptors, it takes no connection until one of its own closes or a short pause has passed.
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "panel/core/command_dispatcher.h"
#include "panel/core/connection_listener.h"

namespace zelvo::panel {

class CommandServer : public QObject {
    Q_OBJECT
public:
    struct Events {
        // A connection was accepted and is now `latest_`; runs before the greeting.
        std::function<void()> connected;
        // A connection ended; `wasLatest` when it was the one accepted last.
        std::function<void(bool wasLatest)> disconnected;
        // A line for the log memo (a refused peer, a peer whose owner is unknown, a dropped line,
        // connections that cannot be taken).
        std::function<void(const std::string& line)> note;
    };

    explicit CommandServer(CommandTable table, Events events, QObject* parent = nullptr,
                           std::chrono::milliseconds retryPause = ConnectionListener::kRetryPause);
    ~CommandServer() override;

    // Listens on 127.0.0.1, port 0; false when that fails.
    bool listen();
    std::uint16_t port() const;

    // Writes the bytes to `latest_` only; false when there is none or the write failed.
    bool writeToLatest(std::string_view bytes);
    bool hasLatest() const;
    std::size_t connectionCount() const { return connections_.size(); }
    const ConnectionListener& listener() const { return listener_; }

private:
    struct Connection;

    void take(platform::UniqueFd fd);
    bool peerAllowed(QTcpSocket& socket);
    void serve(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);
    void closed(QTcpSocket* socket);

    CommandTable table_;
    Events events_;
    ConnectionListener listener_;
    QPointer<QTcpSocket> latest_;  // the connection accepted last; never cleared
    std::map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
};

}  // namespace zelvo::panel
