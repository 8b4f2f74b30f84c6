#pragma once
// The library's side of the command channel, for the panel's tests: finds the panel's port the
// way the library does (waits for "ready" in the registry store, reads "Port"), connects, sends
// command lines framed as the library frames them, and reads the one stream in which the panel's
// replies (UTF-16LE up to CR LF) and its messages (8-bit text up to NUL) arrive, recording both
// in arrival order. Every message is answered with the OK line, as the library does, unless that
// is switched off.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace zelvo::panel::test {

using namespace std::chrono_literals;

// A bound that only a fault reaches; no test asserts a duration.
inline constexpr std::chrono::milliseconds kPeerWait = 20s;

struct PeerItem {
    enum class Kind { Reply, Message };
    Kind kind;
    std::string text;  // a reply as UTF-8 without CR LF; a message without its NUL
};

// The text of one reply's bytes (UTF-16LE units, CR LF excluded) as UTF-8.
std::string replyText(std::string_view unitsWithoutLineEnd);

class LibraryPeer {
public:
    // Runs while a wait waits, for at most the given time: a test whose panel lives on this
    // thread lets it process its events (QCoreApplication::processEvents). Without one the
    // peer simply waits for its reader thread.
    using Pump = std::function<void(std::chrono::milliseconds)>;

    explicit LibraryPeer(Pump pump = {});
    ~LibraryPeer();
    LibraryPeer(const LibraryPeer&) = delete;
    LibraryPeer& operator=(const LibraryPeer&) = delete;

    // Waits until "ready" is not 0 in the registry store, reads "Port" and connects to it.
    bool connect(std::chrono::milliseconds limit = kPeerWait);
    // Connects to a known port.
    bool connectTo(std::uint16_t port);
    std::uint16_t port() const { return port_; }

    // One command line, framed as the library frames it (text, blank, LF, U+0000 in UTF-16LE).
    bool send(std::string_view commandText);
    // Exactly these bytes, in one write.
    bool sendBytes(std::string_view bytes);
    // Sends the lines, then waits until the panel answered every line sent this way so far, the
    // greeting and the OK of every message received (with messages acknowledged).
    bool sendAnswered(const std::vector<std::string>& texts, std::chrono::milliseconds limit = kPeerWait);
    // Whether every message is answered with the OK line (on at start).
    void acknowledgeMessages(bool on);
    // Closes the connection, as the library does when it is released.
    void close();

    std::vector<PeerItem> received() const;
    std::vector<std::string> replies() const;
    std::vector<std::string> messages() const;
    std::string bytes() const;  // every byte read, as it arrived

    // Bounded waits; true when the condition holds.
    bool waitForReplies(std::size_t count, std::chrono::milliseconds limit = kPeerWait);
    bool waitForMessage(std::string_view prefix, std::chrono::milliseconds limit = kPeerWait);
    bool waitForItems(std::size_t count, std::chrono::milliseconds limit = kPeerWait);
    // The panel closed the connection.
    bool waitForEnd(std::chrono::milliseconds limit = kPeerWait);

    // Waits until `condition` holds, letting the pump run meanwhile.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPeerWait);

private:
    void readLoop();
    void takeItems();  // under mutex_

    Pump pump_;
    std::uint16_t port_ = 0;
    std::shared_ptr<platform::TcpSocket> socket_;
    std::thread reader_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PeerItem> items_;
    std::string bytes_;
    std::string pending_;
    bool ended_ = false;
    bool acknowledge_ = true;
    std::size_t answeredLines_ = 0;  // lines of sendAnswered, on the test's thread
    std::mutex sendMutex_;  // the reader's OK lines and the test's lines never interleave
};

}  // namespace zelvo::panel::test
