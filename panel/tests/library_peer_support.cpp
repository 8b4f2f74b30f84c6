/*
 * Plays the library's side of the command channel. connect finds the port through the registry
 * store, and connectTo opens the loopback socket and starts a reader thread that does all the
 * reading. The reader appends each chunk under mutex_, splits it into replies and messages with
 * takeItems, wakes waiters through changed_ and answers each new message with OK while
 * acknowledgement is on. The test's thread reads copies taken under the lock and waits in
 * waitUntil, which either runs the pump or sleeps on changed_. close must shut the socket down
 * before joining the reader.
 */
#include "panel/tests/library_peer.h"

#include <algorithm>

#include "platform/registry.h"
#include "protocol/command_line.h"
#include "protocol/panel_registry.h"
#include "protocol/text_codec.h"

namespace zelvo::panel::test {

// Pairs the bytes low byte first into UTF-16 units, so '2' followed by 0 becomes u'2'; an odd last
// byte is dropped.
std::string replyText(std::string_view units) {
    std::u16string text;
    for (std::size_t at = 0; at + 1 < units.size(); at += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(units[at]) |
                                             (static_cast<unsigned char>(units[at + 1]) << 8)));
    return protocol::utf16ToUtf8(text);
}

LibraryPeer::LibraryPeer(Pump pump) : pump_(std::move(pump)) {}

LibraryPeer::~LibraryPeer() { close(); }

// Polls the registry store until "ready" reads non-zero, a missing value counting as 0, and reads
// "Port" in the same check, where a missing value gives port 0.
bool LibraryPeer::connect(std::chrono::milliseconds limit) {
    platform::Registry registry;
    std::uint16_t port = 0;
    const bool ready = waitUntil(
        [&] {
            if (registry.getDword(protocol::kPanelSettingsKey, protocol::kPanelReadyValue).value_or(0) == 0)
                return false;
            port = static_cast<std::uint16_t>(
                registry.getDword(protocol::kPanelSettingsKey, protocol::kPanelPortValue).value_or(0));
            return true;
        },
        limit);
    return ready && connectTo(port);
}

bool LibraryPeer::connectTo(std::uint16_t port) {
    platform::TcpSocket socket = platform::TcpSocket::connectLoopback(port);
    if (!socket.valid()) return false;
    port_ = port;
    socket_ = std::make_shared<platform::TcpSocket>(std::move(socket));
    // The reader starts only once socket_ is set, because readLoop reads through it.
    reader_ = std::thread([this] { readLoop(); });
    return true;
}

bool LibraryPeer::send(std::string_view commandText) { return sendBytes(protocol::frameCommandLine(commandText)); }

bool LibraryPeer::sendAnswered(const std::vector<std::string>& texts, std::chrono::milliseconds limit) {
    for (const std::string& text : texts) {
        if (!send(text)) return false;
    }
    // The panel answers the greeting, each line sent this way and each OK sent for a message, so
    // with two lines sent so far and one message received it waits for four replies. The count
    // grows before the wait, even one that runs out.
    answeredLines_ += texts.size();
    return waitUntil([&] { return replies().size() >= 1 + answeredLines_ + messages().size(); }, limit);
}

bool LibraryPeer::sendBytes(std::string_view bytes) {
    if (!socket_) return false;
    std::lock_guard lock(sendMutex_);
    return socket_->sendAll(bytes.data(), bytes.size()).ok;
}

void LibraryPeer::acknowledgeMessages(bool on) {
    std::lock_guard lock(mutex_);
    acknowledge_ = on;
}

void LibraryPeer::close() {
    // Shutting the socket down makes the reader's blocking read return so the join can finish; the
    // socket is closed only after the join, so the reader never reads a closed one. The destructor
    // calls this again, when no thread is left to join.
    if (socket_) socket_->shutdownBoth();
    if (reader_.joinable()) reader_.join();
    if (socket_) socket_->close();
}

void LibraryPeer::readLoop() {
    char buffer[4096];
    for (;;) {
        const long got = socket_->recvSome(buffer, sizeof buffer).size;
        if (got <= 0) break;
        // Counting messages before and after parsing gives the ones this chunk completed, each of
        // which gets one OK.
        std::size_t messagesBefore = 0;
        std::size_t messagesAfter = 0;
        bool acknowledge = false;
        {
            std::lock_guard lock(mutex_);
            for (const auto& item : items_) messagesBefore += item.kind == PeerItem::Kind::Message;
            bytes_.append(buffer, static_cast<std::size_t>(got));
            pending_.append(buffer, static_cast<std::size_t>(got));
            takeItems();
            for (const auto& item : items_) messagesAfter += item.kind == PeerItem::Kind::Message;
            acknowledge = acknowledge_;
        }
        // Waiters are woken and the OKs sent after the lock is released; sending takes only
        // sendMutex_, so a write never holds up readers of items_.
        changed_.notify_all();
        if (acknowledge)
            for (std::size_t i = messagesBefore; i < messagesAfter; ++i) send("OK");
    }
    {
        // Set once the read returned nothing or failed; this is what waitForEnd waits for.
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

void LibraryPeer::takeItems() {
    // Each item starts where the previous one ended. A reply starts with "2" as a UTF-16LE unit
    // (its second byte 0); a message with "<CM_", whose second byte is never 0.
    for (;;) {
        // Two bytes are needed to tell a reply from a message; an item not yet complete stays in
        // pending_ for the next chunk.
        if (pending_.size() < 2) return;
        if (pending_[1] == '\0') {
            std::size_t end = std::string::npos;
            // The terminator is looked for at even offsets only, so CR LF matches as whole UTF-16
            // units: "2\0\r\0\n\0" gives the reply "2" and erases all six bytes.
            for (std::size_t at = 0; at + 4 <= pending_.size(); at += 2)
                if (pending_.compare(at, 4, std::string("\r\0\n\0", 4)) == 0) {
                    end = at;
                    break;
                }
            if (end == std::string::npos) return;
            items_.push_back({PeerItem::Kind::Reply, replyText(std::string_view(pending_).substr(0, end))});
            pending_.erase(0, end + 4);
        } else {
            const std::size_t nul = pending_.find('\0');
            if (nul == std::string::npos) return;
            items_.push_back({PeerItem::Kind::Message, pending_.substr(0, nul)});
            pending_.erase(0, nul + 1);
        }
    }
}

// A copy taken under the lock, so callers, and replies and messages built on it, iterate without
// holding mutex_ while the reader appends.
std::vector<PeerItem> LibraryPeer::received() const {
    std::lock_guard lock(mutex_);
    return items_;
}

std::vector<std::string> LibraryPeer::replies() const {
    std::vector<std::string> texts;
    for (const auto& item : received())
        if (item.kind == PeerItem::Kind::Reply) texts.push_back(item.text);
    return texts;
}

std::vector<std::string> LibraryPeer::messages() const {
    std::vector<std::string> texts;
    for (const auto& item : received())
        if (item.kind == PeerItem::Kind::Message) texts.push_back(item.text);
    return texts;
}

std::string LibraryPeer::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

bool LibraryPeer::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return false;
        // A slice is at most 10 ms and at most the time left plus 1 ms, so with 3 ms left it is 4
        // ms and the last check falls after end.
        const auto slice = std::min<std::chrono::milliseconds>(
            10ms, std::chrono::duration_cast<std::chrono::milliseconds>(end - now) + 1ms);
        if (pump_) {
            pump_(slice);
        } else {
            // woken by the reader as soon as something arrives; the slice bounds conditions
            // that change elsewhere (the registry store, another process)
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, slice);
        }
    }
}

bool LibraryPeer::waitForReplies(std::size_t count, std::chrono::milliseconds limit) {
    return waitUntil([&] { return replies().size() >= count; }, limit);
}

bool LibraryPeer::waitForMessage(std::string_view prefix, std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            for (const auto& m : messages())
                if (m.starts_with(prefix)) return true;
            return false;
        },
        limit);
}

bool LibraryPeer::waitForItems(std::size_t count, std::chrono::milliseconds limit) {
    return waitUntil([&] { return received().size() >= count; }, limit);
}

bool LibraryPeer::waitForEnd(std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            std::lock_guard lock(mutex_);
            return ended_;
        },
        limit);
}

}  // namespace zelvo::panel::test
