/*
 * Builds FIXML request text, runs one request and answer over a fresh loopback connection for each
 * call, reads single attributes out of answers, and keeps a background reader on the notification
 * port. The reader thread appends each framed notification to a shared list under the mutex and
 * signals the condition variable. Callers consume that list through a cursor, while received
 * copies all of it. A failed read ends the thread and sets closed_, which wakes any waiter.
 */
#include "standins/tradeapp/tests/sim_client.h"

#include <tinyxml2.h>

#include "protocol/fixml_frame.h"

namespace zelvo::tradeapp::test {

std::string wrapFixml(std::string_view element) {
    return "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\">" + std::string(element) + "</FIXML>";
}

std::string loginRequest(int id, std::string_view type, std::string_view user, std::string_view password) {
    return wrapFixml("<UserReq UserReqID=\"" + std::to_string(id) + "\" UserReqTyp=\"" + std::string(type) +
                 "\" Username=\"" + std::string(user) + "\" Password=\"" + std::string(password) + "\"/>");
}

std::string orderRequest(int id, std::string_view account, int side, std::string_view ticker, int qty,
                         std::string_view ordType, std::string_view px, std::string_view stopPx) {
    // Trade date, transaction time, time in force and currency are fixed here; a test that needs
    // other values edits the returned text.
    std::string text = "<Order ID=\"" + std::to_string(id) + "\" TrdDt=\"20261214\" Acct=\"" + std::string(account) +
                       "\" Side=\"" + std::to_string(side) + "\" TxnTm=\"20261214-09:00:00\" TmInForce=\"0\" OrdTyp=\"" +
                       std::string(ordType) + "\" ";
    // An empty px or stopPx leaves that attribute out, so market orders carry neither.
    if (!px.empty()) text += "Px=\"" + std::string(px) + "\" ";
    if (!stopPx.empty()) text += "StopPx=\"" + std::string(stopPx) + "\" ";
    text += "Ccy=\"PLN\" ><Instrmt Sym=\"" + std::string(ticker) + "\"/><OrdQty Qty=\"" + std::to_string(qty) +
            "\"/></Order>";
    return wrapFixml(text);
}

std::optional<std::string> exchangeOnce(std::uint16_t port, std::string_view request, unsigned timeoutMs) {
    platform::TcpSocket socket = platform::TcpSocket::connectLoopback(port);
    if (!socket.valid()) return std::nullopt;
    // Set before writing, so a silent server makes the read give up after timeoutMs instead of
    // blocking.
    socket.setRecvTimeoutMs(timeoutMs);
    if (!protocol::writeFixmlFrame(socket, request, protocol::FixmlFrameKind::Request)) return std::nullopt;
    protocol::FixmlFrameRead answer = protocol::readFixmlFrame(socket, protocol::FixmlFrameKind::SyncAnswer);
    socket.close();
    if (answer.status != protocol::FixmlReadStatus::Ok) return std::nullopt;
    return answer.text;
}

std::string attributeOf(const std::string& message, const char* element, const char* name) {
    tinyxml2::XMLDocument doc;
    // Text that does not parse, such as a garbled answer, gives an empty string, just as a missing
    // element or attribute does.
    if (doc.Parse(message.c_str(), message.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return {};
    const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(element);
    if (!e) return {};
    const char* value = e->Attribute(name);
    return value ? value : "";
}

NotificationReader::NotificationReader(std::uint16_t port) {
    socket_ = platform::TcpSocket::connectLoopback(port);
    connected_ = socket_.valid();
    // The thread starts only on a successful connection; otherwise nothing ever arrives and each
    // next call waits out its timeout.
    if (connected_) thread_ = std::thread([this] { loop(); });
}

NotificationReader::~NotificationReader() {
    // Shutting the socket down makes the thread's blocking read fail, so loop returns and the join
    // can finish.
    socket_.shutdownBoth();
    if (thread_.joinable()) thread_.join();
}

void NotificationReader::loop() {
    for (;;) {
        protocol::FixmlFrameRead frame = protocol::readFixmlFrame(socket_, protocol::FixmlFrameKind::Notification);
        std::lock_guard lock(mutex_);
        // Any failed read, including the peer closing, ends the loop for good.
        if (frame.status != protocol::FixmlReadStatus::Ok) {
            closed_ = true;
            changed_.notify_all();
            return;
        }
        messages_.push_back(std::move(frame.text));
        changed_.notify_all();
    }
}

std::optional<std::string> NotificationReader::nextMatching(bool heartbeatsToo, std::string_view needle,
                                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The cursor moves past every message examined, whether it matches or not, so skipped
        // messages are never offered again.
        while (cursor_ < messages_.size()) {
            const std::string& m = messages_[cursor_++];
            // A heartbeat is any message containing Heart; with an empty needle, nextOther returns
            // the first message that is not one.
            if (!heartbeatsToo && m.find("Heart") != std::string::npos) continue;
            if (m.find(needle) != std::string::npos) return m;
        }
        if (closed_) return std::nullopt;
        // The deadline is absolute, so wake-ups for messages that do not match don't extend the
        // total wait. After a timeout, messages that arrived meanwhile still get one more scan.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && cursor_ >= messages_.size())
            return std::nullopt;
    }
}

std::optional<std::string> NotificationReader::next(std::string_view needle, std::chrono::milliseconds timeout) {
    return nextMatching(true, needle, timeout);
}

std::optional<std::string> NotificationReader::nextOther(std::chrono::milliseconds timeout) {
    return nextMatching(false, "", timeout);
}

bool NotificationReader::waitClosed(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return closed_; });
}

std::vector<std::string> NotificationReader::received() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

}  // namespace zelvo::tradeapp::test
