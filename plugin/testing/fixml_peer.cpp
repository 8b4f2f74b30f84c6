/*
 * A loopback peer that listens on two ports; only the synchronous one is served. The constructor
 * starts an accept thread, and each connection gets a worker that reads a little-endian length and
 * body, records the raw request, runs a copy of the handler outside the lock, sends the answer and
 * closes. Counters track how many requests are in the handler at once. The destructor sets
 * `stop_`, shuts both listeners, then joins the accept thread before the workers, since only that
 * thread adds workers.
 */
#include "plugin/testing/fixml_peer.h"

#include "platform/registry.h"
#include "protocol/tradeapp_registry.h"

namespace zelvo::test {

std::string lengthBytes(std::uint32_t n) {
    std::string out;
    // Least significant byte first: 258 gives the bytes 0x02, 0x01, 0x00, 0x00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return out;
}

std::string framed(std::string_view body) {
    return lengthBytes(static_cast<std::uint32_t>(body.size())) + std::string(body);
}

FixmlPeer::FixmlPeer()
    : sync_(platform::TcpListener::listenLoopback()),
      async_(platform::TcpListener::listenLoopback()),
      handler_(&FixmlPeer::echo) {
    syncThread_ = std::thread([this] { serveSync(); });
}

FixmlPeer::~FixmlPeer() {
    stop_ = true;
    sync_.shutdown();
    async_.shutdown();
    syncThread_.join();
    for (auto& w : workers_) w.join();
}

void FixmlPeer::publish(const char* syncSwitch, const char* asyncSwitch) {
    using namespace protocol;
    platform::Registry reg;
    reg.setString(kTradeAppSettingsKey, kTradeAppSyncPortValue, std::to_string(syncPort()));
    reg.setString(kTradeAppSettingsKey, kTradeAppAsyncPortValue, std::to_string(asyncPort()));
    if (syncSwitch) reg.setString(kTradeAppSettingsKey, kTradeAppSyncSwitchValue, syncSwitch);
    else reg.deleteValue(kTradeAppSettingsKey, kTradeAppSyncSwitchValue);
    if (asyncSwitch) reg.setString(kTradeAppSettingsKey, kTradeAppAsyncSwitchValue, asyncSwitch);
    else reg.deleteValue(kTradeAppSettingsKey, kTradeAppAsyncSwitchValue);
}

void FixmlPeer::setHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<std::string> FixmlPeer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string FixmlPeer::echo(const std::string& request) {
    // The request keeps its 4 length bytes, so subtracting 4 gives the body length; a 10-byte body
    // is answered with `len="10"`.
    return framed("<FIXML><Answer len=\"" + std::to_string(request.size() - 4) + "\"/></FIXML>");
}

void FixmlPeer::serveSync() {
    while (!stop_) {
        // A timed accept returns an invalid socket when nothing arrives, letting the loop recheck
        // `stop_`.
        platform::TcpSocket conn = sync_.acceptFor(100);
        if (!conn.valid()) continue;
        workers_.emplace_back([this, conn = std::move(conn)]() mutable {
            char header[4];
            if (!conn.recvExact(header, 4)) return;
            std::uint32_t n = 0;
            for (int i = 0; i < 4; ++i) n |= std::uint32_t(static_cast<unsigned char>(header[i])) << (8 * i);
            // A declared length over 64 MiB ends the worker unrecorded and unanswered; the
            // connection closes when the socket goes.
            if (n > (64u << 20)) return;
            std::string request(header, 4);
            request.resize(4 + n);
            if (n > 0 && !conn.recvExact(request.data() + 4, n)) return;
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                // The handler is copied under the lock, so a `setHandler` made while a handler
                // waits does not affect requests already being served.
                handler = handler_;
            }
            const int now = ++inService_;
            // Raises the maximum to `now` only if it is larger; a failed compare-exchange reloads
            // `seen`, so a concurrent higher maximum ends the loop.
            int seen = maxInService_.load();
            while (now > seen && !maxInService_.compare_exchange_weak(seen, now)) {
            }
            std::string answer = handler(request);
            --inService_;  // before the answer goes: the client cannot send again until it has it
            if (!answer.empty()) conn.sendAll(answer.data(), answer.size());
            conn.shutdownBoth();
        });
    }
}

}  // namespace zelvo::test
