#pragma once
// The asynchronous port of the simulated application: listens on 127.0.0.1, keeps one
// connection at a time (a new one replaces the old) and writes queued notifications to it in
// the order they were queued, each framed with its 4-byte length. Pushes made while no
// connection is open are dropped, as the real application only writes to a connected reader.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/socket.h"

namespace zelvo::tradeapp {

class NotificationChannel {
public:
    struct Callbacks {
        std::function<void(std::uint64_t serial)> accepted;  // a new connection is current
        std::function<void(std::string)> received;       // a frame the peer wrote (it never should)
        std::function<void(std::string_view, bool raw)> sent;  // a notification went out
    };

    NotificationChannel() = default;
    ~NotificationChannel();
    NotificationChannel(const NotificationChannel&) = delete;
    NotificationChannel& operator=(const NotificationChannel&) = delete;

    bool listen();  // 127.0.0.1, the system chooses the port
    std::uint16_t port() const { return listener_.port(); }
    void start(Callbacks callbacks);
    void stop();

    void push(std::string text);      // one framed notification
    void pushRaw(std::string bytes);  // bytes exactly as given
    void closeConnection();
    // Waits until everything pushed so far has been written (or dropped with its connection);
    // false when `limit` passed first.
    bool waitUntilWritten(std::chrono::milliseconds limit);
    bool connected() const;
    // Serial number of the current connection (1 for the first accepted), 0 when none is open.
    std::uint64_t currentSerial() const;
    std::size_t acceptedCount() const { return accepted_.load(); }

private:
    struct Connection {
        std::uint64_t serial = 0;
        platform::TcpSocket socket;
        std::thread reader;
    };
    struct Item {
        bool raw = false;
        std::string bytes;
    };

    void acceptLoop();
    void pushLoop();
    void readLoop(Connection* connection);
    // Under mutex_: moves the current connection to `retired_` when it is `connection`.
    void retireLocked(const Connection* connection);
    // Joins the readers of retired connections.
    void reap();
    static void finish(const std::shared_ptr<Connection>& connection);

    platform::TcpListener listener_;
    Callbacks callbacks_;
    std::thread acceptThread_;
    std::thread pushThread_;
    std::atomic<std::size_t> accepted_{0};

    mutable std::mutex mutex_;  // after the simulator's state lock; guards the fields below
    std::condition_variable wake_;     // something queued, or the queue drained
    bool stopping_ = false;
    bool writing_ = false;  // an item taken from the queue is being written
    std::shared_ptr<Connection> current_;
    std::uint64_t serials_ = 0;
    std::deque<Item> queue_;
    std::deque<std::shared_ptr<Connection>> retired_;  // dropped, their readers not yet joined
};

}  // namespace zelvo::tradeapp
