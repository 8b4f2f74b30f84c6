#pragma once
// Small RAII TCP sockets for loopback links. Every send uses MSG_NOSIGNAL (a broken pipe never
// raises SIGPIPE in the host), TCP_NODELAY is on, and a reader blocked in another thread is woken
// with shutdown() before its thread is joined and the socket closed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/outcome.h"
#include "platform/unique_fd.h"

namespace zelvo::platform {

// What one read brought: size > 0 bytes, 0 the peer closed, -1 (not ok) an error or time-out.
struct Received : Outcome {
    long size = 0;
};

class TcpSocket {
public:
    TcpSocket() = default;
    explicit TcpSocket(int fd);
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A new unconnected TCP socket; invalid() when none could be made.
    static TcpSocket create();
    // create() + connect to 127.0.0.1:port; invalid() on failure.
    static TcpSocket connectLoopback(std::uint16_t port);

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    Outcome connect(std::uint16_t port);  // 127.0.0.1
    // One send call for all the bytes (loops only on partial sends); fails on any error.
    // A send of zero bytes reports whether the socket is still usable. `sent`, when given, is
    // set to the bytes that went out (all of them on success, fewer on a failure).
    Outcome sendAll(const void* data, std::size_t size, std::size_t* sent = nullptr);
    // The peer has closed its end (or the connection failed): anything sent now would be lost.
    // Looks without waiting and without reading.
    bool peerClosed() const;
    // Reads what is there, up to size (see Received); a time-out fails with EAGAIN.
    Received recvSome(void* data, std::size_t size);
    // Reads exactly size bytes; fails on error, time-out or close (errnum 0).
    Outcome recvExact(void* data, std::size_t size);
    // Bytes received and not read yet (FIONREAD); 0 when none or when it cannot be told.
    std::size_t pendingBytes() const;
    // Receive time-out in ms (0 = none).
    Outcome setRecvTimeoutMs(unsigned ms);

    void shutdownRead();
    void shutdownBoth();  // wakes a reader blocked in another thread
    void close();

private:
    int fd_ = -1;
};

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(TcpListener&& other) noexcept;
    TcpListener& operator=(TcpListener&& other) noexcept;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on 127.0.0.1:port (0: the system chooses); invalid() on failure.
    static TcpListener listenLoopback(std::uint16_t port = 0);
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    std::uint16_t port() const { return port_; }
    // Blocks until a connection comes or shutdown() is called (then invalid socket).
    TcpSocket accept();
    // Waits up to timeoutMs for a connection; invalid socket on time-out.
    TcpSocket acceptFor(int timeoutMs);
    // Takes a connection that is waiting, without waiting for one: its descriptor (close-on-exec,
    // non-blocking; the caller's), or none and the errno (EAGAIN: none is waiting).
    struct Accepted {
        UniqueFd fd;
        int errnum = 0;
    };
    Accepted acceptWaiting();
    void shutdown();  // wakes a blocked accept()
    void close();

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace zelvo::platform
