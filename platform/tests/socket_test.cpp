/*
 * Tests the loopback TCP wrappers TcpListener and TcpSocket against real kernel sockets. Most
 * tests build a connected listener, client and server and drive them from worker threads or
 * signals. The checks cover descriptor flags and the bound address, whole arrival of a large
 * buffer read in odd sizes, failure without SIGPIPE once the peer leaves, and wake-ups of blocked
 * reads and accepts by shutdown. They also cover receive time-outs, end of stream, reads
 * interrupted by signals, and moves. Every wait is bounded by kHang, so a fault fails a test
 * instead of hanging it.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

#include "testsupport/wait.h"

namespace zelvo::platform {
namespace {

using namespace std::chrono_literals;

// A bound on waits that only a fault would reach; no test asserts a duration.
constexpr auto kHang = 20s;
// The same bound in milliseconds, for acceptFor.
constexpr int kHangMs = 20000;

// The three ends of one loopback connection, kept together so a test can close or move any one of
// them.
struct Pair {
    TcpListener listener;
    TcpSocket client;
    TcpSocket server;
};

// Listens on a loopback port the kernel picks, connects to it, then accepts that connection,
// waiting at most kHangMs; callers check each member's validity.
Pair connectedPair() {
    Pair p;
    p.listener = TcpListener::listenLoopback();
    p.client = TcpSocket::connectLoopback(p.listener.port());
    p.server = p.listener.acceptFor(kHangMs);
    return p;
}

// Reads the descriptor flags; a set FD_CLOEXEC keeps the socket from passing to a program started
// by exec.
bool closeOnExec(int fd) { return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

bool noDelay(int fd) {
    int on = 0;
    socklen_t len = sizeof on;
    // True only when the query succeeds and Nagle's algorithm is off.
    return ::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &len) == 0 && on != 0;
}

// If getsockname fails, the zeroed address is returned, which no loopback check accepts.
in_addr_t localAddress(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return addr.sin_addr.s_addr;
}

TEST(SocketTest, ConnectionsAreLoopbackCloseOnExecAndWithoutDelay) {
    Pair p = connectedPair();
    ASSERT_TRUE(p.listener.valid());
    EXPECT_NE(p.listener.port(), 0);
    ASSERT_TRUE(p.client.valid());
    ASSERT_TRUE(p.server.valid());
    for (int fd : {p.listener.fd(), p.client.fd(), p.server.fd()}) {
        EXPECT_TRUE(closeOnExec(fd)) << fd;
        // s_addr is in network byte order, so the loopback constant goes through htonl before
        // comparing.
        EXPECT_EQ(localAddress(fd), htonl(INADDR_LOOPBACK)) << fd;
    }
    EXPECT_TRUE(noDelay(p.client.fd()));
    EXPECT_TRUE(noDelay(p.server.fd()));
}

TEST(SocketTest, LargeTransfersArriveWhole) {
    Pair p = connectedPair();
    // 4 << 20 is 4 MiB, more than the socket buffers hold at once, so the transfer needs many
    // partial sends and reads.
    std::vector<unsigned char> sent(4 << 20);
    // The pattern does not repeat every 256 bytes: i = 251 gives (1757 + 1) mod 256 = 222, so a
    // misplaced or repeated chunk shows.
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<unsigned char>(i * 7 + i / 251);
    // The sender gets its own thread because it blocks once the buffers fill, until the loop below
    // reads.
    auto sender = std::async(std::launch::async, [&] { return p.client.sendAll(sent.data(), sent.size()); });

    std::vector<unsigned char> got(sent.size());
    std::size_t at = 0, chunk = 1;
    while (at < got.size()) {
        // Reads 1, 4, 13, 40, 121 bytes and so on, the last read cut to what remains.
        std::size_t n = std::min(chunk, got.size() - at);
        ASSERT_TRUE(p.server.recvExact(got.data() + at, n)) << at;
        at += n;
        chunk = chunk * 3 + 1;  // odd sizes across frame and segment borders
    }
    // A stuck sender fails the test here instead of hanging it.
    ASSERT_EQ(sender.wait_for(kHang), std::future_status::ready);
    EXPECT_TRUE(sender.get());
    EXPECT_EQ(got, sent);
}

TEST(SocketTest, SendingToAClosedPeerFailsWithoutSigpipe) {
    ::signal(SIGPIPE, SIG_DFL);  // a SIGPIPE would end this test process
    Pair p = connectedPair();
    // A zero-length send succeeds while the connection is open, so it serves as a probe.
    EXPECT_TRUE(p.client.sendAll(nullptr, 0));  // usable
    p.server.close();

    // the first send may still be taken; the peer's reset fails a later one
    platform::Outcome sent;
    const char data[] = "frame";
    // Sends every millisecond until one fails, up to the shared wait limit; the assignment inside
    // the lambda keeps the failing Outcome for the checks below.
    EXPECT_TRUE(test::waitUntil([&] { return !(sent = p.client.sendAll(data, sizeof data)); }, test::kWaitLimit, 1ms));
    EXPECT_FALSE(sent);
    // Which error comes depends on when the reset is seen, so either is accepted.
    EXPECT_TRUE(sent.errnum == EPIPE || sent.errnum == ECONNRESET) << sent.errnum;
    // After a failure even the empty probe fails.
    EXPECT_FALSE(p.client.sendAll(nullptr, 0));  // no longer usable
}

TEST(SocketTest, ShutdownWakesAReaderBlockedInAnotherThread) {
    Pair p = connectedPair();
    auto reader = std::async(std::launch::async, [&] {
        char buf[16];
        return p.client.recvSome(buf, sizeof buf).size;
    });
    std::this_thread::sleep_for(20ms);  // most likely blocked by now; either way it must return
    // Shutting down the client's own socket ends the read in the other thread with 0 bytes, as at
    // end of stream.
    p.client.shutdownBoth();
    bool woke = reader.wait_for(kHang) == std::future_status::ready;
    // The destructor of a std::async future waits for its task, so the reader must be freed before
    // the test leaves.
    if (!woke) p.server.close();  // free the reader so the test can end
    ASSERT_TRUE(woke);
    EXPECT_EQ(reader.get(), 0);
    // After shutdownBoth the socket no longer sends.
    EXPECT_FALSE(p.client.sendAll("x", 1));
}

TEST(SocketTest, ReceiveTimeOutFailsTheRead) {
    Pair p = connectedPair();
    // 30 ms bounds each receive on the client.
    ASSERT_TRUE(p.client.setRecvTimeoutMs(30));
    char buf[4];
    platform::Received timedOut = p.client.recvSome(buf, sizeof buf);
    // A timed-out read gives -1 with EAGAIN or EWOULDBLOCK, never 0, so it cannot be mistaken for
    // the peer closing.
    EXPECT_EQ(timedOut.size, -1);
    EXPECT_TRUE(timedOut.errnum == EAGAIN || timedOut.errnum == EWOULDBLOCK);

    ASSERT_TRUE(p.server.sendAll("ab", 2));  // half of what is awaited
    // Only 2 of the 4 bytes come, so recvExact fails once the time-out passes.
    EXPECT_FALSE(p.client.recvExact(buf, sizeof buf));

    ASSERT_TRUE(p.client.setRecvTimeoutMs(0));  // no time-out: waits for the rest
    // Asks for 2 bytes, which the server sends only after the read has started.
    auto reader = std::async(std::launch::async, [&] { return bool(p.client.recvExact(buf, 2)); });
    ASSERT_TRUE(p.server.sendAll("cd", 2));
    ASSERT_EQ(reader.wait_for(kHang), std::future_status::ready);
    EXPECT_TRUE(reader.get());
}

TEST(SocketTest, ReadsReportThePeerClosing) {
    Pair p = connectedPair();
    ASSERT_TRUE(p.server.sendAll("abc", 3));
    p.server.close();
    char buf[4];
    // Only 3 of 4 bytes arrive before the end of stream, so an exact read of 4 fails.
    EXPECT_FALSE(p.client.recvExact(buf, 4));
    // With the stream ended, a further read returns 0.
    EXPECT_EQ(p.client.recvSome(buf, 4).size, 0);
}

// Atomic because the handler writes it while the test thread reads it.
std::atomic<int> signalsTaken{0};
void countSignal(int) { signalsTaken.fetch_add(1, std::memory_order_relaxed); }

TEST(SocketTest, SignalsDoNotBreakAReadInProgress) {
    struct sigaction sa{};
    sa.sa_handler = countSignal;  // no SA_RESTART: the blocked recv returns EINTR
    sigemptyset(&sa.sa_mask);
    struct sigaction old{};
    // The previous SIGUSR1 action is saved so it can be put back at the end.
    ASSERT_EQ(::sigaction(SIGUSR1, &sa, &old), 0);

    Pair p = connectedPair();
    // The reader hands out its own thread ID so the signals reach the thread blocked in recv.
    std::promise<pthread_t> who;
    auto reader = std::async(std::launch::async, [&] {
        who.set_value(::pthread_self());
        char buf[8];
        // recvExact has to resume after each EINTR and keep the bytes already read; the 8 bytes
        // come in two halves of 4.
        bool ok = p.client.recvExact(buf, sizeof buf).ok;
        return ok ? std::string(buf, sizeof buf) : std::string("<failed>");
    });
    pthread_t thread = who.get_future().get();
    // Twenty signals 2 ms apart, about 40 ms of interruptions.
    auto pester = [&] {
        for (int i = 0; i < 20; ++i) {
            ::pthread_kill(thread, SIGUSR1);
            std::this_thread::sleep_for(2ms);
        }
    };
    // Signals come before any data and again between the halves, so an interruption can hit with 4
    // bytes already taken.
    pester();
    ASSERT_TRUE(p.server.sendAll("1234", 4));
    pester();
    ASSERT_TRUE(p.server.sendAll("5678", 4));
    ASSERT_EQ(reader.wait_for(kHang), std::future_status::ready);
    EXPECT_EQ(reader.get(), "12345678");
    // Proves the handler ran, so the interruptions really happened.
    EXPECT_GT(signalsTaken.load(), 0);
    ::sigaction(SIGUSR1, &old, nullptr);
}

TEST(SocketTest, AcceptWaitsBoundedAndShutdownWakesIt) {
    TcpListener listener = TcpListener::listenLoopback();
    ASSERT_TRUE(listener.valid());
    // No client comes within 20 ms, so acceptFor returns an invalid socket rather than waiting on.
    EXPECT_FALSE(listener.acceptFor(20).valid());  // nobody came

    TcpSocket client = TcpSocket::connectLoopback(listener.port());
    ASSERT_TRUE(client.valid());
    EXPECT_TRUE(listener.acceptFor(kHangMs).valid());

    // accept has no bound; only shutdown can end this wait.
    auto acceptor = std::async(std::launch::async, [&] { return listener.accept().valid(); });
    std::this_thread::sleep_for(20ms);  // most likely blocked by now; either way it must return
    listener.shutdown();
    bool woke = acceptor.wait_for(kHang) == std::future_status::ready;
    if (!woke) {
        // free the acceptor so the test can end
        TcpSocket nudge = TcpSocket::connectLoopback(listener.port());
        acceptor.wait();
    }
    ASSERT_TRUE(woke);
    // An accept ended by shutdown yields an invalid socket.
    EXPECT_FALSE(acceptor.get());
}

TEST(SocketTest, ConnectingToAPortNobodyListensOnFails) {
    std::uint16_t port;
    {
        // The listener is destroyed at the end of the block, so nobody listens on its port
        // afterwards.
        TcpListener gone = TcpListener::listenLoopback();
        port = gone.port();
    }
    TcpSocket s = TcpSocket::connectLoopback(port);
    // The refused connection comes back as an invalid socket.
    EXPECT_FALSE(s.valid());
}

TEST(SocketTest, MovingHandsTheDescriptorOver) {
    Pair p = connectedPair();
    int fd = p.client.fd();
    TcpSocket moved(std::move(p.client));
    // The moved-from socket no longer holds a descriptor.
    EXPECT_FALSE(p.client.valid());
    EXPECT_EQ(moved.fd(), fd);
    TcpSocket assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.fd(), fd);
    // The descriptor still works after two moves: the server receives the byte.
    EXPECT_TRUE(assigned.sendAll("z", 1));
    char c = 0;
    EXPECT_TRUE(p.server.recvExact(&c, 1));
    EXPECT_EQ(c, 'z');

    TcpListener listener = std::move(p.listener);
    // Moving a listener leaves the source invalid while the target keeps the port.
    EXPECT_FALSE(p.listener.valid());
    EXPECT_TRUE(listener.valid());
    EXPECT_NE(listener.port(), 0);
}

}  // namespace
}  // namespace zelvo::platform
