#include "standins/fakepanel/fake_panel.h"

#include <algorithm>
#include <set>

#include "platform/registry.h"
#include "protocol/command_reader.h"
#include "protocol/command_reply.h"
#include "protocol/panel_message.h"
#include "protocol/panel_registry.h"

namespace zelvo::standins {

FakePanel::FakePanel(FakePanelOptions options) : options_(std::move(options)) {}

FakePanel::~FakePanel() { stop(); }

bool FakePanel::start() {
    // Taken first, so the record file's millisecond stamps count from start.
    started_ = std::chrono::steady_clock::now();
    if (!options_.recordFile.empty()) {
        recordStream_.open(options_.recordFile, std::ios::binary | std::ios::app);
        if (!recordStream_) return false;
    }
    // Port 0 lets the system choose a free port, which is then read back into port_.
    listener_ = platform::TcpListener::listenLoopback(0);
    if (!listener_.valid()) return false;
    port_ = listener_.port();
    acceptThread_ = std::thread([this] { acceptLoop(); });
    if (options_.publish) {
        // "Port" first: whoever sees "ready" set reads the port of this panel
        platform::Registry registry;
        if (!registry.setDword(protocol::kPanelSettingsKey, protocol::kPanelPortValue, port_) ||
            !registry.setDword(protocol::kPanelSettingsKey, protocol::kPanelReadyValue, 1))
            return false;
    }
    return true;
}

// The accept thread is joined before the list is copied, so no connection is added after the copy.
// Connection threads are joined outside mutex_, because serve takes mutex_ itself.
void FakePanel::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    listener_.shutdown();
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(mutex_);
        all = connections_;
    }
    for (auto& c : all) c->socket->shutdownBoth();
    for (auto& c : all)
        if (c->thread.joinable()) c->thread.join();
    listener_.close();
}

void FakePanel::acceptLoop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        // The 100 ms timeout lets the loop see stopping_ again.
        platform::TcpSocket accepted = listener_.acceptFor(100);
        if (!accepted.valid()) continue;
        auto connection = std::make_shared<Connection>();
        connection->socket = std::make_shared<platform::TcpSocket>(std::move(accepted));
        {
            std::lock_guard lock(mutex_);
            // A connection accepted while stopping is dropped and never served.
            if (stopping_) return;
            // Numbers start at 1, as receivedBytes expects.
            connection->number = static_cast<int>(connections_.size()) + 1;
            connections_.push_back(connection);
            // a new connection is the one messages go to; the panel lives on until it closes
            finished_ = false;
        }
        changed_.notify_all();
        connection->thread = std::thread([this, connection] { serve(*connection); });
    }
}

bool FakePanel::write(Connection& connection, std::string_view bytes) {
    // sendMutex keeps serve's replies and a test's sendMessage from interleaving frames on one
    // socket.
    std::lock_guard lock(connection.sendMutex);
    return connection.socket->sendAll(bytes.data(), bytes.size()).ok;
}

void FakePanel::serve(Connection& connection) {
    // The writes go out in a fixed order: optional actions and setup, then the greeting, then
    // sendAfterConnect.
    if (options_.connectMessages) {
        write(connection, protocol::framePanelMessage(protocol::msg::actions(options_.actionsCount)));
        write(connection, protocol::framePanelMessage(
                              protocol::msg::setup(options_.logLevel, options_.timeoutMs)));
    }
    write(connection, protocol::frameReply(protocol::greetingText()));
    for (const auto& message : options_.sendAfterConnect)
        write(connection, protocol::framePanelMessage(message));

    protocol::CommandLineReader reader;
    std::set<std::string> named;  // the tickers of this connection's NAME lines
    std::vector<bool> sentAfterNames(options_.sendAfterNames.size(), false);
    char buffer[4096];
    for (;;) {
        const long got = connection.socket->recvSome(buffer, sizeof buffer).size;
        // recvSome gives 0 or less once the peer closes or the socket is shut down, as stop() and
        // closeConnection() do.
        if (got <= 0) break;
        const std::string_view bytes(buffer, static_cast<std::size_t>(got));
        {
            std::lock_guard lock(mutex_);
            connection.bytes.append(bytes);
        }
        reader.feed(bytes);
        while (auto line = reader.nextLine()) {
            std::string_view text = *line;
            // Only one trailing blank is dropped, and only for the record; matchCommandLine still
            // gets the untrimmed line.
            if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            record(std::string(text), connection.number);
            const auto matched = protocol::matchCommandLine(*line);
            // A reply that cannot be sent ends this connection.
            if (!write(connection, protocol::frameReply(protocol::replyTextFor(matched)))) break;
            if (matched.word != protocol::CommandWord::NAME || matched.params.empty()) continue;
            named.insert(matched.params[0]);
            // Each rule fires once per connection, when all its tickers have been named on it. For
            // tickers {A, B}, NAME A sends nothing and NAME B sends the message. A rule with no
            // tickers fires on the first NAME.
            for (std::size_t i = 0; i < sentAfterNames.size(); ++i) {
                const auto& rule = options_.sendAfterNames[i];
                if (sentAfterNames[i] || !std::ranges::all_of(rule.tickers, [&](const std::string& t) {
                        return named.contains(t);
                    }))
                    continue;
                sentAfterNames[i] = true;
                write(connection, protocol::framePanelMessage(rule.message));
            }
        }
    }
    {
        std::lock_guard lock(mutex_);
        // Only the newest connection ending marks the panel finished; an older one closing does
        // not.
        if (!connections_.empty() && connections_.back().get() == &connection) finished_ = true;
    }
    changed_.notify_all();
}

void FakePanel::record(const std::string& line, int connection) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        lines_.push_back({line, now, connection});
        if (recordStream_.is_open()) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - started_).count();
            // CR, LF and NUL become blanks, so each entry stays one "<ms>\t<text>" line. Each
            // entry is flushed at once for readers of the file.
            std::string safe = line;
            for (char& c : safe)
                if (c == '\r' || c == '\n' || c == '\0') c = ' ';
            recordStream_ << ms << '\t' << safe << '\n';
            recordStream_.flush();
        }
    }
    changed_.notify_all();
}

std::shared_ptr<FakePanel::Connection> FakePanel::latest() const {
    std::lock_guard lock(mutex_);
    return connections_.empty() ? nullptr : connections_.back();
}

std::vector<ReceivedLine> FakePanel::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> FakePanel::lineTexts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& l : lines_) texts.push_back(l.text);
    return texts;
}

std::string FakePanel::receivedBytes(int connection) const {
    std::lock_guard lock(mutex_);
    // Numbers are 1-based; any number outside the list gives empty bytes.
    if (connection < 1 || connection > static_cast<int>(connections_.size())) return {};
    return connections_[static_cast<std::size_t>(connection - 1)]->bytes;
}

int FakePanel::connectionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

bool FakePanel::waitForLines(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Returns false when the limit passes with the condition still unmet.
    return changed_.wait_for(lock, limit, [&] { return lines_.size() >= count; });
}

bool FakePanel::waitForConnection(int count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit,
                             [&] { return static_cast<int>(connections_.size()) >= count; });
}

bool FakePanel::waitUntilFinished(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return finished_; });
}

bool FakePanel::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool FakePanel::sendMessage(std::string_view text) {
    return sendBytes(protocol::framePanelMessage(text));
}

// Fails when there is no connection yet or the send fails.
bool FakePanel::sendBytes(std::string_view bytes) {
    auto connection = latest();
    return connection && write(*connection, bytes);
}

void FakePanel::closeConnection() {
    // Shutting down the socket makes serve's recvSome return, which ends that connection.
    if (auto connection = latest()) connection->socket->shutdownBoth();
}

}  // namespace zelvo::standins
