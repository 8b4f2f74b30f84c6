// fake-panel: the control panel's command server as a small program, for tests and the demo.
//
//   fake-panel [--record FILE] [--send-after-connect MESSAGE]...
//              [--send-after-names TICKER,... MESSAGE]... [--commands FILE]
//              [--give-up-after SECONDS] [--pid-file FILE] [--no-connect-messages]
//              [--actions N] [--log-level N] [--timeout MS]
//
// --record FILE               append every command line read as "<ms>\t<text>\n", flushed at
//                             once (ms since the start; text: the line without its U+0000 and
//                             the blank before LF, so exactly the text the library queued)
// --send-after-connect MSG    send the message (a CM_ element, NUL added) after the greeting on
//                             every connection; repeatable, sent in the order given
// --send-after-names LIST MSG send the message once on a connection as soon as it has received
//                             the NAME lines of every ticker of the comma-separated LIST (for
//                             example trading switched on once the library has registered the
//                             instruments, whichever comes first otherwise); repeatable
// --commands FILE             every 100 ms, send each new complete line of FILE as a message
// --give-up-after SECONDS     end when no connection came within that time (tests use it so a
//                             panel nobody connects to does not linger)
// --pid-file FILE             write the program's process ID to FILE before it listens
// --no-connect-messages       no CM_ACTIONS / CM_SETUP on a new connection
// --actions N, --log-level N, --timeout MS
//                             the values of <CM_ACTIONS CNT=N/> and <CM_SETUP LOG=N TIMEOUT=MS/>
//                             (defaults 8, 2, 0)
//
// The library starts its panel as "./kivTarvisor64" in its working folder, without arguments.
// Placed there under that name and started without arguments, the program reads its arguments
// from the file "fake-panel.args" in its current folder, one argument per line (no quoting
// needed; empty lines are skipped), when that file exists.
//
// The program publishes its port, serves connections and ends (status 0) when the connection
// it accepted last closes, as the panel does. Status 1: it could not listen or publish;
// status 2: bad arguments.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "standins/fakepanel/fake_panel.h"

namespace {

using zelvo::standins::FakePanel;
using zelvo::standins::FakePanelOptions;

std::vector<std::string> argsFromFile(const char* name) {
    std::vector<std::string> args;
    std::ifstream in(name, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) args.push_back(line);
    }
    return args;
}

bool toInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

// "KGHM,FW20M26" -> {"KGHM", "FW20M26"}; empty pieces are dropped.
std::vector<std::string> tickerList(const std::string& text) {
    std::vector<std::string> tickers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) tickers.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return tickers;
}

// Sends the complete lines added to the file since the last call.
class CommandFile {
public:
    explicit CommandFile(std::string path) : path_(std::move(path)) {}
    void poll(FakePanel& panel) {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return;
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t start = 0;
        for (std::size_t nl; (nl = chunk.find('\n', start)) != std::string::npos; start = nl + 1) {
            std::string line = chunk.substr(start, nl - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) panel.sendMessage(line);
        }
        offset_ += start;  // a line without its LF yet waits for the next poll
    }

private:
    std::string path_;
    std::size_t offset_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) args = argsFromFile("fake-panel.args");

    FakePanelOptions options;
    std::string commandsPath;
    std::string pidPath;
    int giveUpSeconds = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--no-connect-messages") {
            options.connectMessages = false;
        } else if (a == "--record" && hasValue) {
            options.recordFile = args[++i];
        } else if (a == "--send-after-connect" && hasValue) {
            options.sendAfterConnect.push_back(args[++i]);
        } else if (a == "--send-after-names" && i + 2 < args.size() && !tickerList(args[i + 1]).empty()) {
            options.sendAfterNames.push_back({tickerList(args[i + 1]), args[i + 2]});
            i += 2;
        } else if (a == "--commands" && hasValue) {
            commandsPath = args[++i];
        } else if (a == "--pid-file" && hasValue) {
            pidPath = args[++i];
        } else if (a == "--give-up-after" && hasValue && toInt(args[i + 1], giveUpSeconds)) {
            ++i;
        } else if (a == "--actions" && hasValue && toInt(args[i + 1], options.actionsCount)) {
            ++i;
        } else if (a == "--log-level" && hasValue && toInt(args[i + 1], options.logLevel)) {
            ++i;
        } else if (a == "--timeout" && hasValue && toInt(args[i + 1], options.timeoutMs)) {
            ++i;
        } else {
            std::cerr << "fake-panel: unknown or incomplete argument: " << a << "\n";
            return 2;
        }
    }

    if (!pidPath.empty()) {
        std::ofstream pid(pidPath, std::ios::binary | std::ios::trunc);
        pid << ::getpid() << '\n';
    }
    FakePanel panel(options);
    if (!panel.start()) {
        std::cerr << "fake-panel: cannot listen or publish the port\n";
        return 1;
    }
    std::optional<CommandFile> commands;
    if (!commandsPath.empty()) commands.emplace(commandsPath);
    // ends like the panel: when the connection accepted last has closed
    const auto began = std::chrono::steady_clock::now();
    while (!panel.waitUntilFinished(std::chrono::milliseconds(100))) {
        if (commands) commands->poll(panel);
        if (giveUpSeconds > 0 && panel.connectionCount() == 0 &&
            std::chrono::steady_clock::now() - began > std::chrono::seconds(giveUpSeconds))
            break;
    }
    panel.stop();
    return 0;
}
