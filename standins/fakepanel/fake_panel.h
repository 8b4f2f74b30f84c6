#pragma once
// A stand-in for the control panel's command server, for tests and the demo: it listens on
// 127.0.0.1 (a port the system chooses), publishes "Port" and then "ready" = 1 under the library's
// key in the registry store, and on each connection behaves as the panel does on the wire: its
// connect messages (CM_ACTIONS, CM_SETUP, each with its NUL), the greeting "200 Welcome", then a
// reply to every command line ("200" for a word the panel handles, "200 <line>" for any other),
// in UTF-16LE with CR LF. It records every line it reads, sends CM_ messages on request or once
// given instruments are named, and is finished when the connection it accepted last closes.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace zelvo::standins {

struct FakePanelOptions {
    // On every new connection, before the greeting: <CM_ACTIONS CNT=n/> and
    // <CM_SETUP LOG=l TIMEOUT=t/>, each followed by its NUL.
    bool connectMessages = true;
    int actionsCount = 8;
    int logLevel = 2;
    int timeoutMs = 0;
    // Messages (without their NUL) sent after the greeting on every connection, in order.
    std::vector<std::string> sendAfterConnect;
    // A message (without its NUL) sent once on a connection as soon as that connection has
    // received the NAME lines of all these tickers, after the reply to the last of them: as a
    // user who switches trading on once the panel lists the instruments.
    struct AfterNames {
        std::vector<std::string> tickers;
        std::string message;
    };
    std::vector<AfterNames> sendAfterNames;
    // Write "Port" and then "ready" = 1 once listening.
    bool publish = true;
    // When set, every line read is appended as "<ms since start>\t<text>\n" (the text of
    // ReceivedLine) and flushed at once.
    std::filesystem::path recordFile;
};

struct ReceivedLine {
    // The command text as the library queued it: the line (UTF-8) without its leading U+0000,
    // its LF and the one blank the framing puts before the LF.
    std::string text;
    std::chrono::steady_clock::time_point at;
    int connection = 0;  // 1 for the first connection accepted
};

class FakePanel {
public:
    explicit FakePanel(FakePanelOptions options = {});
    ~FakePanel();
    FakePanel(const FakePanel&) = delete;
    FakePanel& operator=(const FakePanel&) = delete;

    // Listens and publishes; false when no listening socket could be made or the registry
    // store could not be written.
    bool start();
    // Closes the listener and every connection and joins the threads.
    void stop();

    std::uint16_t port() const { return port_; }

    std::vector<ReceivedLine> lines() const;
    std::vector<std::string> lineTexts() const;
    // Every byte read on the given connection (1 = the first), exactly as it arrived.
    std::string receivedBytes(int connection = 1) const;
    int connectionCount() const;

    // Bounded waits; true when the condition holds.
    bool waitForLines(std::size_t count, std::chrono::milliseconds limit) const;
    bool waitForConnection(int count, std::chrono::milliseconds limit) const;
    bool waitUntilFinished(std::chrono::milliseconds limit) const;
    // The connection accepted last has closed (the real panel then ends).
    bool finished() const;

    // A message (the text; the NUL is added) to the connection accepted last, as the panel's
    // send does. false when there is none or the write failed.
    bool sendMessage(std::string_view text);
    // Exactly these bytes, in one write, to the connection accepted last.
    bool sendBytes(std::string_view bytes);
    // Closes the connection accepted last, as a panel that ends.
    void closeConnection();

private:
    struct Connection {
        int number = 0;
        std::shared_ptr<platform::TcpSocket> socket;
        std::mutex sendMutex;  // replies and messages never interleave
        std::string bytes;     // guarded by FakePanel::mutex_
        std::thread thread;
    };

    void acceptLoop();
    void serve(Connection& connection);
    bool write(Connection& connection, std::string_view bytes);
    void record(const std::string& line, int connection);
    std::shared_ptr<Connection> latest() const;

    FakePanelOptions options_;
    platform::TcpListener listener_;
    std::uint16_t port_ = 0;
    std::chrono::steady_clock::time_point started_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::vector<ReceivedLine> lines_;
    bool finished_ = false;
    bool stopping_ = false;
    std::ofstream recordStream_;

    std::thread acceptThread_;
};

}  // namespace zelvo::standins
