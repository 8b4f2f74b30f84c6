// The receiver thread: waits for the panel, connects, and handles the panel's messages.
#include <string>

#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/panel/panel_link.h"
#include "protocol/command_line.h"
#include "protocol/command_texts.h"

namespace zelvo {

void PanelLink::panelReceiver() {
    const int waited = waitForPanel();
    if (stopping_.load()) return;
    if (waited != 1) {
        // Without "ready" the port is not known to be our panel's (it may be left from an
        // earlier one and now belong to anybody): never send our lines there. The handle
        // stays set, so the start path does not start another panel.
        log_.write("Interfejs nie zgłosił gotowości");
        return;
    }
    splitter_ = protocol::NulSplitter{};
    if (connectPanel() != 0) return;  // handle kept, as above
    auto socket = currentSocket();
    if (socket) receiveLoop(std::move(socket));
}

void PanelLink::receiveLoop(std::shared_ptr<platform::TcpSocket> socket) {
    char buffer[kReceiveChunk];
    for (;;) {
        const long got = stopping_.load() ? -1 : socket->recvSome(buffer, sizeof buffer).size;
        if (got <= 0) {
            if (!stopping_.load()) {
                log_.write("SERVER RECEIVING FAILED 2");
                closePanelSocket();
                receiverHandle_.store(false);
            }
            return;
        }
        log_.write("TCP LENGTH", std::to_string(got));
        handleReceived(std::string_view(buffer, static_cast<std::size_t>(got)));
        if (stopping_.load()) return;
        state_.clock().sleepMs(kReceivePauseMs);
    }
}

void PanelLink::setMessageHandler(MessageHandler handler) {
    std::lock_guard lock(handlerMutex_);
    handler_ = std::move(handler);
}

void PanelLink::handleReceived(std::string_view bytes) {
    auto result = splitter_.feed(bytes);
    if (result.droppedBytes > 0)
        log_.write("Odrzucono zbyt długi komunikat Interfejsu",
                          std::to_string(result.droppedBytes));
    MessageHandler handler;
    {
        std::lock_guard lock(handlerMutex_);
        handler = handler_;
    }
    static const std::string acknowledgement = protocol::frameCommandLine(protocol::cmd::ok());
    for (const std::string& piece : result.pieces) {
        // the panel's replies are UTF-16LE and fall apart into one-byte pieces here
        if (!protocol::isPanelMessagePiece(piece)) continue;
        log_.write(piece);
        if (handler)
            handler(piece);
        else
            hooks_.messages(piece);
        sendRaw(acknowledgement);
    }
}

}  // namespace zelvo
