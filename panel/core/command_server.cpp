/*
 * Turns each descriptor the listener accepts into a QTcpSocket with its own dispatcher, after
 * checking that the peer's owner is this user. Incoming bytes go from readyRead through readFrom
 * to the dispatcher, and replies go straight back to the socket. Because a handler may run the
 * event loop, each Connection records whether its dispatcher is running. A disconnect that comes
 * meanwhile is put off until the feed returns, so a connection is never erased while its
 * dispatcher is still on the stack.
 */
#include "panel/core/command_server.h"

#include <unistd.h>

#include <QHostAddress>

#include "platform/peer_owner.h"
#include "platform/sys_error.h"
#include "protocol/command_reply.h"

namespace zelvo::panel {

// One entry per served socket, owned by connections_ and erased only in closed.
struct CommandServer::Connection {
    explicit Connection(CommandDispatcher d) : dispatcher(std::move(d)) {}
    CommandDispatcher dispatcher;
    bool feeding = false;      // inside the dispatcher: the connection must outlive the call
    bool closePending = false; // it ended meanwhile: close it when the dispatcher returns
};

namespace {
constexpr char kForeignPeer[] = "Odrzucono połączenie innego użytkownika";
constexpr char kUnknownPeer[] = "Nie można ustalić właściciela połączenia - połączenie przyjęte";
constexpr char kStalled[] = "Przyjmowanie połączeń wstrzymane do zwolnienia zasobów: ";
}  // namespace

// The listener's accepted descriptors go to take, and its stall errno becomes a note for the log.
CommandServer::CommandServer(CommandTable table, Events events, QObject* parent,
                             std::chrono::milliseconds retryPause)
    : QObject(parent),
      table_(std::move(table)),
      events_(std::move(events)),
      listener_(ConnectionListener::Events{[this](platform::UniqueFd fd) { take(std::move(fd)); },
                                           [this](int errnum) {
                                               if (events_.note) events_.note(kStalled + platform::errnoText(errnum));
                                           }},
                retryPause) {}

CommandServer::~CommandServer() {
    // no event of a connection reaches a half-destroyed server
    for (auto& [socket, connection] : connections_) socket->disconnect(this);
}

bool CommandServer::listen() { return listener_.listen(); }

std::uint16_t CommandServer::port() const { return listener_.port(); }

bool CommandServer::hasLatest() const {
    // QPointer turns null once the socket is deleted, and latest_ is never reset, so this is false
    // both after that connection disconnects and after it is deleted.
    return latest_ && latest_->state() == QAbstractSocket::ConnectedState;
}

bool CommandServer::writeToLatest(std::string_view bytes) {
    if (!hasLatest()) return false;
    const qint64 size = static_cast<qint64>(bytes.size());
    // A partial write counts as a failure.
    return latest_->write(bytes.data(), size) == size;
}

bool CommandServer::peerAllowed(QTcpSocket& socket) {
    bool ok = false;
    // ok is false for a peer without an IPv4 address; then no owner is looked up and the
    // connection is treated like one whose owner is unknown.
    const platform::Ipv4End peer{socket.peerAddress().toIPv4Address(&ok), socket.peerPort()};
    const platform::Ipv4End local{socket.localAddress().toIPv4Address(), socket.localPort()};
    const auto owner = ok ? platform::tcpPeerOwner(peer, local) : std::nullopt;
    if (!owner) {
        if (events_.note) events_.note(kUnknownPeer);
        return true;
    }
    if (*owner == ::getuid()) return true;
    if (events_.note) events_.note(kForeignPeer);
    return false;
}

void CommandServer::take(platform::UniqueFd fd) {
    auto* socket = new QTcpSocket(this);
    // On failure fd still owns the descriptor, so deleting only the socket cannot close it twice.
    if (!socket->setSocketDescriptor(fd.get())) {
        delete socket;
        return;  // the descriptor closes with fd
    }
    fd.release();  // the socket's now
    if (!peerAllowed(*socket)) {
        // The socket never entered connections_ and has no handlers connected, so closed never
        // runs for it and it is deleted here.
        socket->abort();
        socket->deleteLater();
        return;
    }
    serve(socket);
}

void CommandServer::serve(QTcpSocket* socket) {
    // The writer holds the raw socket; it lives only inside this connection's dispatcher, which is
    // erased in closed before the socket's deleteLater.
    auto writer = [socket](std::string_view bytes) {
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    };
    auto dropped = [this](std::size_t units) {
        if (events_.note)
            events_.note("Odrzucono zbyt długą linię komendy (" + std::to_string(units) + " znaków)");
    };
    connections_[socket] = std::make_unique<Connection>(CommandDispatcher(table_, writer, dropped));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { closed(socket); });

    // latest_ is set before the connected event runs, so a send made from that event already
    // reaches the new connection.
    latest_ = socket;
    if (events_.connected) events_.connected();
    writer(protocol::frameReply(protocol::greetingText()));
    // lines that came with the connection
    if (socket->bytesAvailable() > 0) readFrom(socket);
}

void CommandServer::readFrom(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    // A second readyRead during a handler returns here; its bytes stay in the socket and are read
    // by the loop below.
    if (found == connections_.end() || found->second->feeding) return;
    Connection& connection = *found->second;
    connection.feeding = true;
    // The loop repeats while bytes are available, so bytes that arrived during a feed are handled
    // before the flags are cleared.
    while (socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->readAll();
        connection.dispatcher.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    connection.feeding = false;
    if (connection.closePending) closed(socket);
}

void CommandServer::closed(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    // The dispatcher is still running for this socket, so the close is only recorded; readFrom
    // calls back here once the feed is done.
    if (found->second->feeding) {
        found->second->closePending = true;
        return;
    }
    readFrom(socket);  // lines that arrived with the close are still handled
    // The readFrom above can call closed itself through closePending and erase the entry first.
    if (connections_.find(socket) == connections_.end()) return;  // closed by that call
    connections_.erase(socket);
    socket->deleteLater();
    // its descriptor is free again: a connection that could not be taken for want of one can be
    listener_.retry();
    // latest_ still points to this socket here because deleteLater has not run yet, so the
    // comparison tells whether it was the latest connection.
    if (events_.disconnected) events_.disconnected(socket == latest_.data());
}

}  // namespace zelvo::panel
