#pragma once
// The library's side of the link to the control panel: starting the panel, waiting for its port
// in the registry store, the connection, the queue of outgoing command lines and its sender
// thread, the receiver thread for the panel's messages, the probe before order actions, and the
// spacing of order actions.
//
// Locks of this class (numbers as in plugin.h):
//   5. queueMutex_  the command queue; held only to append, look at the head or remove it
//   6. sendMutex_   one write on the socket at a time, so lines never interleave
//   The two are never held together: the sender notes the lines waiting under 5 (up to about
//   64 KB of text; they stay queued), sends them in one write under 6, and removes those that
//   went out whole under 5. A stalled panel therefore holds up only the sender, never a thread
//   that queues a line.
//   socketMutex_ (copying or swapping the socket pointer) is a leaf.
//   Thread control comes before 5: controlMutex_ (starting and stopping the threads; never
//   taken by the link's own threads), then senderCtl_ (starting or joining the sender; the
//   receiver takes it to start the sender, the sender never). killPanelThreads is not called
//   with the session lock (1) held: the receiver may be waiting for it inside a panel request.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/socket.h"
#include "plugin/log/panel_lines.h"
#include "plugin/panel/pacing.h"
#include "protocol/panel_message.h"

namespace zelvo {

class Log;
class ModuleState;

class PanelLink : public PanelLines {
public:
    static constexpr const char* kPanelProgram = "kivTarvisor64";  // in the working folder
    static constexpr std::uint32_t kWaitPollMs = 100;
    static constexpr std::uint32_t kWaitLimitMs = 120000;
    static constexpr std::size_t kReceiveChunk = 1000;
    static constexpr std::uint32_t kReceivePauseMs = 50;
    // resetReady: the registry store could not be written (its error logged), or gave no text.
    static constexpr int kReadyUnwritten = -2;
    static constexpr int kReadyUnwrittenSilently = -1;
    // connectPanel: no connection to the panel's port.
    static constexpr int kConnectFailed = -1;
    // The box shown once per process when the panel is found gone.
    static constexpr std::string_view kLostCaption = "BŁĄD";
    static constexpr std::string_view kLostText =
        "Brak połączenia z Interfejsem!\r\n\r\nSkładanie zleceń wyłączone.\r\n\r\nUruchom ponownie "
        "Amibroker.";

    // Handles one complete panel message (the text before its NUL) on the receiver thread.
    using MessageHandler = std::function<void(std::string_view message)>;

    // What the link asks of the rest of the library; Plugin wires it before any thread starts.
    struct Hooks {
        std::function<void()> logout;  // the probe found the panel gone: the session logs out
        std::function<void(std::string_view caption, std::string_view text)> showMessage;
        std::function<void()> connected;  // a panel connected: no time-out of synchronous answers
        MessageHandler messages;          // the panel's messages, unless setMessageHandler replaced it
    };

    PanelLink(ModuleState& state, Log& log);
    ~PanelLink();
    PanelLink(const PanelLink&) = delete;
    PanelLink& operator=(const PanelLink&) = delete;

    // --- start and connection ---

    // Writes "ready" = 0, starts "./kivTarvisor64" in the working folder (never through PATH)
    // and the receiver thread, which waits for the panel's port and connects. 0, or -33 (the
    // program could not be started) or -32 (no receiver thread); lastError is set either way.
    int startPanel();
    // The receiver thread alone (wait, connect, receive), when it has no handle; false when no
    // thread could be started. startPanel calls it once the program runs.
    bool startReceiver();
    // "ready" = 0 in the registry store: 0; -2 when the store could not be written (its error
    // logged); -1 when it gave no error text.
    int resetReady();
    // Reads "ready" and "Port" (a missing value reads as 0) and keeps the port: 1 when "ready"
    // is not 0, 0 when it is, -30 (lastError set) when the key cannot be read.
    int readPanelPort();
    // The receiver's wait: readPanelPort at once and every 100 ms (plugin clock) for up to
    // 120000 ms. 1: ready; -30: no key; 0: time-out or stop requested.
    int waitForPanel();
    // Connects to 127.0.0.1 at the last port read, sets the log level (2) and the time-out of
    // synchronous answers (none) to their defaults until the panel's CM_SETUP, and starts the
    // sender. 0; -34 (no socket), -1 (connect failed), -32 (no sender thread).
    int connectPanel();
    // Shuts the socket down (waking a blocked reader or writer) and forgets it.
    void closePanelSocket();
    // Stops the receiver and the sender cooperatively (flag, socket shutdown, join) and forgets
    // both. The socket is closed as part of waking them.
    void killPanelThreads();

    // --- commands and messages ---

    void wire(Hooks hooks);

    // Appends a command text (without line end) for the panel and logs it (level 0). Never
    // blocks on the panel.
    void queueCommand(std::string text) override;
    void queueBatch(LogBatch& batch) override;
    // Drops every line still waiting (the library is being released).
    void discardQueue();
    // The texts still waiting, oldest first.
    std::vector<std::string> pendingCommands() const;
    // Sends bytes at once, between whole command lines: 0, or -35 (logged) when the send fails
    // or there is no socket. Zero bytes only test the socket and never wait for the send lock.
    int sendRaw(std::string_view bytes);
    // Queues "SND <code>"; a non-empty text is then logged at level 2 (the panel's log).
    void sendSnd(int code, std::string_view text);
    // Before every order action: 0 when it may go on; -35 when the panel is gone, after logging
    // out, stopping the panel threads and closing the socket (the warning box the first time).
    int probePanel();

    // --- pacing of order actions (callers hold syncBusy) ---

    // Waits until at least actionInterval() ms have passed since the last paced action.
    void paceActions();
    // Milliseconds between two order actions: 10000 / the panel's CM_ACTIONS count.
    void setActionInterval(double ms) { pacer_.setIntervalMs(ms); }
    double actionInterval() const { return pacer_.intervalMs(); }

    // --- the receiver's handling of received bytes ---

    // Cuts the bytes at NUL (with what is pending from earlier receives), hands every complete
    // piece holding "<CM_" to the message handler and acknowledges it with the line OK.
    // Called by the receiver thread for each receive; tests drive it directly while no
    // receiver runs.
    void handleReceived(std::string_view bytes);
    // Replaces the handler (null: the one wired by Plugin). Set before the receiver starts.
    void setMessageHandler(MessageHandler handler);

    // --- state, for the start path and tests ---

    std::uint32_t panelPort() const { return panelPort_.load(); }
    bool panelConnected() const { return panelConnected_.load(); }
    bool socketOpen() const;
    // A thread that was started and has not been seen to end. The receiver keeps its handle
    // when it ends without a connection, so the start path does not start another panel.
    bool receiverRunning() const { return receiverHandle_.load(); }
    bool senderRunning() const { return senderHandle_.load(); }

private:
    std::shared_ptr<platform::TcpSocket> currentSocket() const;
    bool startSender();
    void panelReceiver();
    void receiveLoop(std::shared_ptr<platform::TcpSocket> socket);
    void panelSender();

    ModuleState& state_;
    Log& log_;
    Hooks hooks_;

    mutable std::mutex queueMutex_;  // lock 5
    std::condition_variable queueChanged_;
    std::deque<std::string> commandQueue_;
    std::mutex sendMutex_;           // lock 6

    mutable std::mutex socketMutex_;
    std::shared_ptr<platform::TcpSocket> panelSocket_;

    std::mutex controlMutex_;
    std::mutex senderCtl_;
    std::thread receiverThread_;
    std::thread senderThread_;
    std::atomic<bool> receiverHandle_{false};
    std::atomic<bool> senderHandle_{false};
    std::atomic<bool> stopping_{false};  // killPanelThreads under way or done; cleared by a start
    bool stopSender_ = false;  // under queueMutex_, so the sender's wait never misses it

    std::atomic<std::uint32_t> panelPort_{0};
    std::atomic<bool> panelConnected_{false};
    std::atomic<bool> panelWarning_{true};

    std::mutex handlerMutex_;
    MessageHandler handler_;
    protocol::NulSplitter splitter_;  // receiver thread only

    ActionPacer pacer_;
};

}  // namespace zelvo
