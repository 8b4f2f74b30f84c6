/*
 * Runs a loopback listener that keeps one current connection and writes queued notifications to it
 * from a dedicated push thread. start() launches an accept thread and a push thread, and each
 * accepted connection gets its own reader thread that reports whatever the peer writes. mutex_
 * guards the current connection, the queue, the writing and stopping flags and the retired list.
 * wake_ signals both new items and a drained queue. Replaced or failed connections move to the
 * retired list, and reap() joins their readers later, outside the lock.
 */
#include "standins/tradeapp/notification_channel.h"

#include <chrono>
#include <vector>

#include "protocol/fixml_frame.h"

namespace zelvo::tradeapp {
namespace {

// A reader that lets this many notifications pile up is not reading: its connection is dropped.
constexpr std::size_t kQueueCap = 10000;
// The peer is not supposed to write here at all; what it writes is read, recorded and bounded.
constexpr std::uint32_t kIncomingCap = 1u << 20;

}  // namespace

// Destruction runs the full stop sequence, so every thread is joined before the members go away.
NotificationChannel::~NotificationChannel() { stop(); }

bool NotificationChannel::listen() {
    // Port 0 lets the system pick a free port, which port() reads back afterwards.
    listener_ = platform::TcpListener::listenLoopback(0);
    return listener_.valid();
}

void NotificationChannel::start(Callbacks callbacks) {
    // callbacks_ is set before the threads exist, so the loops read it without taking the lock.
    callbacks_ = std::move(callbacks);
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
    pushThread_ = std::thread([this] { pushLoop(); });
}

// The order matters. stopping_ is set first. Waiters are woken and the listener is shut so the
// blocked accept returns. Both loops are joined, and only then is the current connection taken, so
// no thread can install a new one meanwhile.
void NotificationChannel::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    listener_.shutdown();
    if (acceptThread_.joinable()) acceptThread_.join();
    if (pushThread_.joinable()) pushThread_.join();
    std::shared_ptr<Connection> last;
    {
        std::lock_guard lock(mutex_);
        last = std::move(current_);
        current_.reset();
        queue_.clear();
    }
    // finish and reap run outside the lock because the reader being joined takes mutex_ in
    // readLoop before it exits.
    finish(last);
    reap();
    listener_.close();
}

void NotificationChannel::push(std::string text) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !current_) return;
        // A full queue means the peer is not reading. Its connection is shut and retired, which
        // also clears the queue, so this text is dropped too.
        if (queue_.size() >= kQueueCap) {
            current_->socket.shutdownBoth();
            retireLocked(current_.get());
            return;
        }
        queue_.push_back({false, std::move(text)});
    }
    wake_.notify_all();
}

void NotificationChannel::pushRaw(std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !current_) return;
        // Unlike push, raw bytes are queued without checking kQueueCap.
        queue_.push_back({true, std::move(bytes)});
    }
    wake_.notify_all();
}

bool NotificationChannel::waitUntilWritten(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Also returns true once stopping. writing_ covers the item the push thread has popped but not
    // yet finished sending, so an empty queue alone is not enough.
    return wake_.wait_for(lock, limit, [this] { return stopping_ || (queue_.empty() && !writing_); });
}

void NotificationChannel::closeConnection() {
    std::shared_ptr<Connection> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(current_);
        current_.reset();
        // Items queued for the dropped peer are discarded. Pushes made afterwards are ignored
        // until a new peer connects.
        queue_.clear();
    }
    finish(old);
    reap();
}

bool NotificationChannel::connected() const {
    std::lock_guard lock(mutex_);
    return current_ != nullptr;
}

std::uint64_t NotificationChannel::currentSerial() const {
    std::lock_guard lock(mutex_);
    return current_ ? current_->serial : 0;
}

void NotificationChannel::acceptLoop() {
    for (;;) {
        // accept blocks until a peer connects or until the listener shutdown in stop() makes it
        // return, after which stopping_ ends the loop.
        platform::TcpSocket socket = listener_.accept();
        std::shared_ptr<Connection> old;
        std::uint64_t serial = 0;
        {
            std::unique_lock lock(mutex_);
            if (stopping_) return;
            if (!socket.valid()) {
                // A failed accept (out of descriptors, say): try again shortly.
                wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
                continue;
            }
            auto connection = std::make_shared<Connection>();
            connection->socket = std::move(socket);
            // Serials start at 1 (++0), so 0 from currentSerial can mean only that no connection
            // is open.
            connection->serial = serial = ++serials_;
            ++accepted_;
            // The reader gets a raw pointer. The Connection stays alive because current_, retired_
            // or a local shared_ptr holds it until finish has joined this reader.
            connection->reader = std::thread([this, raw = connection.get()] { readLoop(raw); });
            old = std::move(current_);
            current_ = std::move(connection);
            // Items queued for the previous peer are not carried over to the new one.
            queue_.clear();
        }
        finish(old);
        reap();
        // accepted fires outside the lock, after the replaced connection's reader has been joined.
        if (callbacks_.accepted) callbacks_.accepted(serial);
    }
}

void NotificationChannel::pushLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        if (!current_) {
            queue_.clear();
            continue;
        }
        Item item = std::move(queue_.front());
        queue_.pop_front();
        // The shared_ptr copy keeps the connection alive through the unlocked write, even if it is
        // replaced meanwhile. Unlocking lets pushes and waiters proceed while the socket is slow.
        std::shared_ptr<Connection> connection = current_;
        writing_ = true;
        lock.unlock();
        bool ok = item.raw ? connection->socket.sendAll(item.bytes.data(), item.bytes.size()).ok
                           : protocol::writeFixmlFrame(connection->socket, item.bytes,
                                                       protocol::FixmlFrameKind::Notification);
        if (ok && callbacks_.sent) callbacks_.sent(item.bytes, item.raw);
        lock.lock();
        writing_ = false;
        if (!ok) {
            connection->socket.shutdownBoth();
            // retireLocked acts only if this connection is still current, so a failed write to a
            // peer that was already replaced leaves the new one alone.
            retireLocked(connection.get());
        }
        // Lets waitUntilWritten return once the last popped item has been handled.
        if (queue_.empty()) wake_.notify_all();
    }
}

void NotificationChannel::readLoop(Connection* connection) {
    for (;;) {
        protocol::FixmlFrameRead frame =
            protocol::readFixmlFrame(connection->socket, protocol::FixmlFrameKind::Notification, kIncomingCap);
        // Any non-Ok status, including a frame larger than kIncomingCap, ends reading and retires
        // the connection if it is still current.
        if (frame.status != protocol::FixmlReadStatus::Ok) break;
        if (callbacks_.received) callbacks_.received(std::move(frame.text));
    }
    std::lock_guard lock(mutex_);
    retireLocked(connection);
}

void NotificationChannel::retireLocked(const Connection* connection) {
    // A stale pointer, or no current connection, makes this a no-op, so the several paths that
    // retire a connection can overlap.
    if (!current_ || current_.get() != connection) return;
    retired_.push_back(std::move(current_));
    current_.reset();
    queue_.clear();
    wake_.notify_all();  // a wait for the queue to drain ends here too
}

void NotificationChannel::reap() {
    std::deque<std::shared_ptr<Connection>> done;
    {
        std::lock_guard lock(mutex_);
        // The list is swapped out under the lock and joined without it, since readers being joined
        // may still need mutex_.
        done.swap(retired_);
    }
    for (const auto& connection : done) finish(connection);
}

void NotificationChannel::finish(const std::shared_ptr<Connection>& connection) {
    if (!connection) return;
    // Shutting both directions makes the reader's blocking read fail, so the join can return.
    connection->socket.shutdownBoth();
    if (connection->reader.joinable()) connection->reader.join();
}

}  // namespace zelvo::tradeapp
