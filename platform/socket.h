#pragma once
// Small RAII TCP sockets for loopback links. Every send uses MSG_NOSIGNAL (a broken pipe never
// raises SIGPIPE in the host), TCP_NODELAY is on, and a reader blocked in another thread is woken
// with shutdown() before its thread is joined and the socket closed.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvo::platform {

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

    bool connect(std::uint16_t port);  // 127.0.0.1
    // One send call for all the bytes (loops only on partial sends); false on any error.
    // A send of zero bytes reports whether the socket is still usable.
    bool sendAll(const void* data, std::size_t size);
    // Reads what is there, up to size: >0 bytes, 0 peer closed, -1 error or time-out.
    long recvSome(void* data, std::size_t size);
    // Reads exactly size bytes; false on error, time-out or close.
    bool recvExact(void* data, std::size_t size);
    // Receive time-out in ms (0 = none).
    bool setRecvTimeoutMs(unsigned ms);

    void shutdownRead();
    void shutdownBoth();  // wakes a reader blocked in another thread
    void close();
    int lastErrno() const { return errno_.load(std::memory_order_relaxed); }

private:
    void setErrno(int err) { errno_.store(err, std::memory_order_relaxed); }

    int fd_ = -1;
    std::atomic<int> errno_{0};  // a sender and a receiver thread may share one socket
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
    void shutdown();  // wakes a blocked accept()
    void close();

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace zelvo::platform
