/*
 * Wraps IPv4 TCP sockets bound to 127.0.0.1. TcpSocket owns one connected descriptor and
 * TcpListener owns one listening descriptor. Both are move-only, and -1 marks an empty or closed
 * object. Each call retries after EINTR and reports a system error as an Outcome carrying its
 * errno. A listener makes sockets through acceptFor or accept, which poll on its non-blocking
 * descriptor; acceptWaiting is a single non-blocking try that hands back the raw descriptor.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/sys_error.h"

namespace zelvo::platform {

namespace {

// Port and address are stored in network byte order, so port 51234 is stored through htons and the
// address is 127.0.0.1.
sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// Nagle's delay is turned off so small messages leave at once. A failure is ignored, since the
// socket still works without this option.
void setNoDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Milliseconds left of a wait that began at `start` (-1: no limit).
int remainingMs(int timeoutMs, std::chrono::steady_clock::time_point start) {
    // With a 500 ms limit, 120 ms spent leaves 380; 620 ms spent leaves 0, which poll treats as
    // "do not wait".
    if (timeoutMs < 0) return -1;
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start).count();
    return spent >= timeoutMs ? 0 : int(timeoutMs - spent);
}

Outcome systemFailure(const char* what, int err) {
    return Outcome::failure(std::string(what) + ": " + errnoText(err), err);
}

// size -1 marks the failure, apart from 0, which means the peer closed.
Received receiveFailure(int err) {
    Received r;
    static_cast<Outcome&>(r) = systemFailure("cannot receive", err);
    r.size = -1;
    return r;
}

}  // namespace

// ---- TcpSocket ----

TcpSocket::TcpSocket(int fd) : fd_(fd) {}

TcpSocket::~TcpSocket() { close(); }

// The moved-from object is left with -1, so its destructor closes nothing.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // Without this check, self-assignment would close the descriptor and then take -1 from itself.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// On failure the result is an invalid socket, and the errno is not kept.
TcpSocket TcpSocket::create() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return TcpSocket();
    setNoDelay(fd);
    return TcpSocket(fd);
}

TcpSocket TcpSocket::connectLoopback(std::uint16_t port) {
    TcpSocket s = create();
    // A failed connect gives back a closed socket; the reason is dropped, and callers learn of it
    // only through valid().
    if (s.valid() && !s.connect(port)) s.close();
    return s;
}

Outcome TcpSocket::connect(std::uint16_t port) {
    if (fd_ < 0) return systemFailure("cannot connect", EBADF);
    sockaddr_in addr = loopback(port);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return {};
    // Only EINTR leads on to the wait below; any other error ends the attempt.
    if (errno != EINTR) return systemFailure("cannot connect", errno);
    // an interrupted connect goes on by itself: wait for it and take its outcome
    pollfd p{fd_, POLLOUT, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, -1);
    } while (rc < 0 && errno == EINTR);
    int err = 0;
    socklen_t len = sizeof err;
    // SO_ERROR holds the final result of the connect that went on in the background, for example
    // ECONNREFUSED when nothing listens on the port.
    if (rc < 0) err = errno;
    else if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err != 0) return systemFailure("cannot connect", err);
    return {};
}

// Returns only once every byte is sent or an error occurs. On error, *sent tells how much was
// already handed to the kernel. With size 0, a single send of zero bytes is made.
Outcome TcpSocket::sendAll(const void* data, std::size_t size, std::size_t* sent) {
    if (sent) *sent = 0;
    if (fd_ < 0) return systemFailure("cannot send", EBADF);
    const char* p = static_cast<const char*>(data);
    do {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        ssize_t n = ::send(fd_, p, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return systemFailure("cannot send", errno);
        }
        p += n;
        size -= std::size_t(n);
        if (sent) *sent += std::size_t(n);
    } while (size > 0);
    return {};
}

bool TcpSocket::peerClosed() const {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLRDHUP, 0};
    // A zero timeout makes this a check without waiting. POLLRDHUP reports that the peer has shut
    // down its writing side, even while unread data is still queued.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

std::size_t TcpSocket::pendingBytes() const {
    int pending = 0;
    // Both a failure and an empty queue give 0, so 0 does not prove the socket is usable.
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &pending) != 0 || pending < 0) return 0;
    return static_cast<std::size_t>(pending);
}

// A result with size 0 means the peer has closed in an orderly way; it is not an error.
Received TcpSocket::recvSome(void* data, std::size_t size) {
    if (fd_ < 0) return receiveFailure(EBADF);
    for (;;) {
        ssize_t n = ::recv(fd_, data, size, 0);
        if (n >= 0) {
            Received r;
            r.size = long(n);
            return r;
        }
        if (errno == EINTR) continue;
        // EAGAIN here is the receive time-out running out
        return receiveFailure(errno);
    }
}

// When this fails, the bytes already received are left at the start of data and cannot be told
// apart from the rest. A receive time-out ends it with EAGAIN.
Outcome TcpSocket::recvExact(void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        Received got = recvSome(p, size);
        if (!got) return got;
        if (got.size == 0) return Outcome::failure("the peer closed the connection");
        p += got.size;
        size -= std::size_t(got.size);
    }
    return {};
}

// 1500 ms gives 1 s and 500000 µs. Per the socket rules, 0 turns the time-out off, so receives
// block again.
Outcome TcpSocket::setRecvTimeoutMs(unsigned ms) {
    if (fd_ < 0) return systemFailure("cannot set the receive time-out", EBADF);
    timeval tv{};
    tv.tv_sec = time_t(ms / 1000);
    tv.tv_usec = suseconds_t((ms % 1000) * 1000);
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
        return systemFailure("cannot set the receive time-out", errno);
    return {};
}

void TcpSocket::shutdownRead() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RD);
}

void TcpSocket::shutdownBoth() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

// std::exchange sets fd_ to -1 before close runs, so a second call or the destructor closes
// nothing.
void TcpSocket::close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

// ---- TcpListener ----

TcpListener::~TcpListener() { close(); }

TcpListener::TcpListener(TcpListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), port_(std::exchange(other.port_, 0)) {}

TcpListener& TcpListener::operator=(TcpListener&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        port_ = std::exchange(other.port_, 0);
    }
    return *this;
}

// Port 0 lets the kernel choose a free port, which getsockname then reads back into port_.
// SO_REUSEADDR allows the port to be bound again while old connections are still in TIME_WAIT.
TcpListener TcpListener::listenLoopback(std::uint16_t port) {
    TcpListener l;
    // non-blocking: accepting waits in poll, so a connection gone before accept cannot hang us
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return l;
    l.fd_ = fd;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = loopback(port);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // On any failure the listener comes back closed with port_ 0, so valid state and port
        // agree.
        l.close();
        return l;
    }
    l.port_ = ntohs(addr.sin_port);
    return l;
}

TcpSocket TcpListener::accept() { return acceptFor(-1); }

// A negative timeoutMs waits with no limit, and 0 checks once. The result is an invalid socket on
// time-out, on shutdown or on an accept error.
TcpSocket TcpListener::acceptFor(int timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    while (fd_ >= 0) {
        pollfd p{fd_, POLLIN, 0};
        int rc = ::poll(&p, 1, remainingMs(timeoutMs, start));
        if (rc < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (rc == 0) return {};  // time-out
        // After shutdown() on the listener, poll reports a hang-up, and the wait ends here.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return {};  // shut down
        // The accepted socket gets only SOCK_CLOEXEC and no SOCK_NONBLOCK, so its receives block.
        int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            setNoDelay(fd);
            return TcpSocket(fd);
        }
        // gone again before we took it, or interrupted: wait on
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
            return {};
        // Checked here as well, so a zero or used-up timeout does not spin while connections keep
        // vanishing before they are taken.
        if (remainingMs(timeoutMs, start) == 0) return {};
    }
    return {};
}

// A single try that does not wait: EAGAIN in errnum means no connection was waiting. The new
// descriptor is non-blocking and not wrapped in a TcpSocket.
TcpListener::Accepted TcpListener::acceptWaiting() {
    Accepted accepted;
    if (fd_ < 0) {
        accepted.errnum = EBADF;
        return accepted;
    }
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        accepted.errnum = errno;
        return accepted;
    }
    accepted.fd.reset(fd);
    return accepted;
}

// The descriptor stays open; only close() releases it and the port.
void TcpListener::shutdown() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void TcpListener::close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    // port_ is reset even when the listener was already closed.
    port_ = 0;
}

}  // namespace zelvo::platform
