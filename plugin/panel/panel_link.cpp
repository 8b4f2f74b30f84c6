#include "plugin/panel/panel_link.h"

#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/log/log_batch.h"
#include "protocol/command_line.h"
#include "protocol/command_texts.h"

namespace zelvo {

namespace {
constexpr const char* kSendFailed = "Błąd wysyłania komendy do Interfejsu";
// One write of the sender takes the waiting lines up to about this much text (one line at least).
constexpr std::size_t kSendBatchText = 64 * 1024;
}  // namespace

PanelLink::PanelLink(ModuleState& state, Log& log) : state_(state), log_(log) {}

void PanelLink::wire(Hooks hooks) { hooks_ = std::move(hooks); }

PanelLink::~PanelLink() { killPanelThreads(); }

// ---- socket ----

std::shared_ptr<platform::TcpSocket> PanelLink::currentSocket() const {
    std::lock_guard lock(socketMutex_);
    return panelSocket_;
}

bool PanelLink::socketOpen() const { return currentSocket() != nullptr; }

void PanelLink::closePanelSocket() {
    std::shared_ptr<platform::TcpSocket> socket;
    {
        std::lock_guard lock(socketMutex_);
        socket.swap(panelSocket_);
    }
    // Threads still inside a receive or a send hold their own reference: the shutdown wakes
    // them, and the descriptor is closed when the last of them lets go, never under their feet.
    if (socket) socket->shutdownBoth();
}

// ---- queue and sender ----

void PanelLink::queueCommand(std::string text) {
    std::lock_guard lock(queueMutex_);
    // logged under the lock so the log shows the lines in queue order; a level-0 entry queues
    // nothing, so this never comes back here
    log_.write(text);
    commandQueue_.push_back(std::move(text));
    queueChanged_.notify_one();
}

void PanelLink::queueBatch(LogBatch& batch) {
    std::lock_guard lock(queueMutex_);
    std::vector<std::string> lines = batch.commit();
    if (lines.empty()) return;
    for (std::string& line : lines) commandQueue_.push_back(std::move(line));
    queueChanged_.notify_one();  // one sender
}

void PanelLink::discardQueue() {
    std::lock_guard lock(queueMutex_);
    commandQueue_.clear();
}

std::vector<std::string> PanelLink::pendingCommands() const {
    std::lock_guard lock(queueMutex_);
    return {commandQueue_.begin(), commandQueue_.end()};
}

void PanelLink::panelSender() {
    // The lines being sent, read in place: they stay queued until they went out, only this thread
    // removes lines while it runs, and appending to the queue moves none of them.
    std::vector<const std::string*> texts;
    std::vector<std::string> sentLines;
    protocol::FramedCommandLines framed;
    for (;;) {
        texts.clear();
        {
            std::unique_lock lock(queueMutex_);
            queueChanged_.wait(lock, [&] { return stopSender_ || !commandQueue_.empty(); });
            if (stopSender_) return;
            // the lines waiting go out in one write
            std::size_t text = 0;
            for (const std::string& line : commandQueue_) {
                if (!texts.empty() && text >= kSendBatchText) break;
                texts.push_back(&line);
                text += line.size();
            }
        }
        {
            // each line logged before its send, as always; the lines' entries in one append
            LogBatch batch(log_, *this);
            for (const std::string* line : texts) batch.write(*line + " \n");
        }
        framed.clear();
        for (const std::string* line : texts) framed.add(*line);
        bool sent = false;
        std::size_t sentBytes = 0;
        {
            std::lock_guard send(sendMutex_);
            auto socket = currentSocket();
            // a panel that closed its end gets nothing more: the lines wait for the next one
            // rather than go into a socket the peer no longer reads
            sent = socket && !socket->peerClosed() && socket->sendAll(framed.bytes().data(), framed.bytes().size(), &sentBytes);
        }
        // the lines that went out whole leave the queue; a line cut by a failed send waits for
        // the next sender and goes out whole then
        const std::size_t whole = sent ? texts.size() : framed.wholeWithin(sentBytes);
        if (whole > 0) {
            std::lock_guard lock(queueMutex_);
            // the head is still the lines just sent; they are freed after the lock
            for (std::size_t i = 0; i < whole; ++i) {
                sentLines.push_back(std::move(commandQueue_.front()));
                commandQueue_.pop_front();
            }
        }
        sentLines.clear();
        if (!sent) {
            closePanelSocket();
            log_.write(kSendFailed);
            senderHandle_.store(false);
            return;
        }
    }
}

bool PanelLink::startSender() {
    std::lock_guard ctl(senderCtl_);
    if (senderHandle_.load()) return true;
    // a sender that ended after a failed send has cleared its handle and is returning
    if (senderThread_.joinable()) senderThread_.join();
    {
        std::lock_guard lock(queueMutex_);
        stopSender_ = false;
    }
    try {
        senderThread_ = std::thread([this] { panelSender(); });
    } catch (const std::system_error&) {
        return false;
    }
    senderHandle_.store(true);
    return true;
}

int PanelLink::sendRaw(std::string_view bytes) {
    bool sent = false;
    if (bytes.empty()) {
        // nothing that could land inside a line: no need to queue behind a stalled send
        auto socket = currentSocket();
        sent = socket && socket->sendAll(nullptr, 0);
    } else {
        std::lock_guard send(sendMutex_);
        auto socket = currentSocket();
        sent = socket && socket->sendAll(bytes.data(), bytes.size());
    }
    if (!sent) {
        log_.write(kSendFailed);
        return err::kPanelComm;
    }
    return 0;
}

void PanelLink::sendSnd(int code, std::string_view text) {
    queueCommand(protocol::cmd::snd(code));
    if (!text.empty()) log_.write(text, std::string_view{}, loglevel::kPanelOnly);
}

// ---- probe ----

int PanelLink::probePanel() {
    if (!panelConnected_.load()) return 0;  // no panel ever connected: orders go on
    if (sendRaw({}) == 0) return 0;
    hooks_.logout();
    killPanelThreads();
    closePanelSocket();
    if (panelWarning_.exchange(false)) hooks_.showMessage(kLostCaption, kLostText);
    return err::kPanelComm;
}

// ---- pacing ----

void PanelLink::paceActions() { pacer_.pace(state_.clock()); }

// ---- threads ----

void PanelLink::killPanelThreads() {
    std::lock_guard ctl(controlMutex_);
    stopping_.store(true);
    // wakes a receive or a send that waits on the panel; a connect under way sees the flag
    closePanelSocket();
    if (receiverThread_.joinable() && receiverThread_.get_id() != std::this_thread::get_id())
        receiverThread_.join();  // a receiver that stops the link itself ends after its handler
    receiverHandle_.store(false);
    // only now: a receiver that was still connecting may have started a sender
    std::lock_guard sctl(senderCtl_);
    {
        std::lock_guard lock(queueMutex_);
        stopSender_ = true;
    }
    queueChanged_.notify_all();
    if (senderThread_.joinable()) senderThread_.join();
    senderHandle_.store(false);
}

}  // namespace zelvo
