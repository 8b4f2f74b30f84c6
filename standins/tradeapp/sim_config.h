#pragma once
// What the stand-in for the trading application is started with.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "standins/tradeapp/order_book.h"
#include "standins/tradeapp/request_log.h"

namespace zelvo::tradeapp {

// One message in or out, for a monitor (the program prints them).
struct WireMessage {
    SimPort port = SimPort::Sync;
    bool incoming = false;
    bool raw = false;  // bytes pushed as they are, not a framed text
    std::string_view text;
};

// From an answer to the notifications it leads to, unless the configuration says otherwise.
inline constexpr std::uint32_t kDefaultReportDelayMs = 100;

struct SimConfig {
    std::string user = "QXV";      // the login the application accepts
    std::string password = "WVZ";
    std::uint32_t heartbeatMs = 5000;   // 0: no heartbeats
    std::uint32_t reportDelayMs = kDefaultReportDelayMs;  // from an answer to the notifications it leads to
    std::uint32_t requestTimeoutMs = 5000;  // a synchronous client must send its request within this
    std::uint32_t maxRequestBytes = 1u << 20;
    std::map<std::string, double> prices;  // last prices at start
    BookSettings book;
    std::string sessionPhase = "COCO";  // SesSub of every instrument until set otherwise
    int marketState = 3;                // UserStatText of the UserStat 6 push after login (3 on-line)
    int linkDelayMs = 100;              // Txt of the ApplMsgRpt push after login
    bool publishPorts = true;           // write the port values into the registry store
    // A new order goes live at once: its reports (New, fills) are written on the notification
    // port before its answer on the synchronous port.
    bool reportsBeforeAnswer = false;
    bool withoutOrdId = false;          // execution reports name orders by OrdID2 alone
    std::filesystem::path registryFile;  // empty: the default store
    platform::Clock* clock = nullptr;    // wall time of stamps and order expiry; null: system clock
    std::function<void(const WireMessage&)> monitor;
};

}  // namespace zelvo::tradeapp
