#pragma once
// A client of the simulated application that talks the way the library does: one request per
// synchronous connection, and one reader that keeps the notification connection open.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace zelvo::tradeapp::test {

using namespace std::chrono_literals;

std::string wrapFixml(std::string_view element);  // wraps one element into the FIXML root
std::string loginRequest(int id, std::string_view type = "1", std::string_view user = "QXV",
                         std::string_view password = "WVZ");
// A new order in the library's layout; price or stop 0 leave their attribute out.
std::string orderRequest(int id, std::string_view account, int side, std::string_view ticker, int qty,
                         std::string_view ordType, std::string_view px = {}, std::string_view stopPx = {});

// One synchronous exchange; nothing when the connection closed or timed out before an answer.
std::optional<std::string> exchangeOnce(std::uint16_t port, std::string_view request, unsigned timeoutMs = 5000);

// The value of an attribute of the first element `element` under the FIXML root (empty if none).
std::string attributeOf(const std::string& message, const char* element, const char* name);

class NotificationReader {
public:
    explicit NotificationReader(std::uint16_t port);
    ~NotificationReader();
    NotificationReader(const NotificationReader&) = delete;
    NotificationReader& operator=(const NotificationReader&) = delete;

    bool connected() const { return connected_; }
    // The next notification at or after the cursor that contains `needle`, moving the cursor past
    // it (skipped ones are passed over for good); nothing after `timeout`.
    std::optional<std::string> next(std::string_view needle, std::chrono::milliseconds timeout = 5s);
    // The next notification that is not a heartbeat.
    std::optional<std::string> nextOther(std::chrono::milliseconds timeout = 5s);
    // Waits until the connection has been closed by the other side.
    bool waitClosed(std::chrono::milliseconds timeout = 5s);
    std::vector<std::string> received() const;

private:
    void loop();
    std::optional<std::string> nextMatching(bool heartbeatsToo, std::string_view needle,
                                            std::chrono::milliseconds timeout);

    platform::TcpSocket socket_;
    bool connected_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> messages_;
    std::size_t cursor_ = 0;
    bool closed_ = false;
    std::thread thread_;
};

}  // namespace zelvo::tradeapp::test
