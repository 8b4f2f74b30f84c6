#pragma once
// A small framed loopback peer for tests of the library's FIXML transport that look at the bytes
// themselves: a synchronous port that serves one request per connection through a handler, and a
// listening asynchronous port (its number only; notifications come from tradeapp-sim).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace zelvo::test {

// 4-byte little-endian length and the bytes.
std::string framed(std::string_view body);
std::string lengthBytes(std::uint32_t n);

class FixmlPeer {
public:
    // Serves one request as it came (the length bytes included): the bytes to answer with, sent
    // in one piece before the connection is closed (empty: closed without an answer). A handler
    // may wait before it returns.
    using Handler = std::function<std::string(const std::string& request)>;

    FixmlPeer();
    ~FixmlPeer();
    FixmlPeer(const FixmlPeer&) = delete;
    FixmlPeer& operator=(const FixmlPeer&) = delete;

    std::uint16_t syncPort() const { return sync_.port(); }
    std::uint16_t asyncPort() const { return async_.port(); }

    // Writes the trading application's settings with these ports and switches (nullptr: the
    // value is left out).
    void publish(const char* syncSwitch = "1", const char* asyncSwitch = "1");

    void setHandler(Handler handler);
    // The requests served so far (raw: length bytes and body).
    std::vector<std::string> requests() const;
    // The most requests that were being served at one time.
    int maxInService() const { return maxInService_.load(); }

    // The default answer: a framed FIXML text naming the request's body length.
    static std::string echo(const std::string& request);

private:
    void serveSync();

    platform::TcpListener sync_;
    platform::TcpListener async_;
    std::atomic<bool> stop_{false};
    std::thread syncThread_;
    std::vector<std::thread> workers_;

    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<std::string> requests_;
    std::atomic<int> inService_{0};
    std::atomic<int> maxInService_{0};
};

}  // namespace zelvo::test
