#pragma once
// The panel without its windows: the state the command handlers write, the handlers with the
// command server that runs them, the link to the library, the trading mode and the actions of the
// order box and the main menu. The program owns it and builds the windows on it; each window is a
// view that shows what the core's models and its listener tell it and calls the core for what the
// user does. Created, used and destroyed on the UI thread.
#include <QObject>

#include <cstdint>
#include <memory>
#include <string_view>

#include "panel/core/command_server.h"
#include "panel/core/library_link.h"
#include "panel/core/log_memo.h"
#include "panel/core/main_menu_actions.h"
#include "panel/core/order_box_actions.h"
#include "panel/core/panel_commands.h"
#include "panel/core/panel_settings.h"
#include "panel/core/panel_state.h"
#include "panel/core/sound_player.h"
#include "panel/core/trading_mode.h"
#include "platform/clock.h"

namespace zelvo::panel {

class PanelCore {
public:
    // The program's module objects, which outlive the core.
    struct Modules {
        PanelSettings& settings;
        platform::Clock& clock;
        SoundPlayer& sounds;
    };

    // What the main window shows beyond the models the other windows follow, and the boxes the
    // core asks for. Each call comes after the change it names; none may wait for the user, since
    // most come while a command line, a connect or a disconnect is handled.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A line went on top of the log memo; the oldest one went with it when `droppedOldest`.
        virtual void logLineAdded(bool droppedOldest) = 0;
        virtual void orderBoxChanged(OrderBox::Change change, int item) = 0;
        // The mode switched and the rows are ticked for it; nothing has been sent for it yet.
        virtual void tradingModeSwitched(int tradingMode) = 0;
        // "Anuluj" or "Anuluj wszystkie" changed its enabled state.
        virtual void orderMenusChanged() = 0;
        // "&Wycisz" changed its enabled state.
        virtual void silenceChanged() = 0;
        // The daily operation limit was reached.
        virtual void warning(std::string_view caption, std::string_view text) = 0;
        // A message could not go to the library ("BŁĄD").
        virtual void sendFailed() = 0;
    };

    // Starts the command server listening on 127.0.0.1 (std::runtime_error when it cannot), moves
    // the library's log aside when the settings file asks for it and a week has passed, and reads
    // today's orders into the order list and the order box.
    explicit PanelCore(Modules modules);
    PanelCore(const PanelCore&) = delete;
    PanelCore& operator=(const PanelCore&) = delete;

    // One listener at a time; nullptr detaches it. A listener detaches itself before it goes.
    void setListener(Listener* listener) { listener_ = listener; }

    PanelState& state() { return state_; }
    const PanelState& state() const { return state_; }
    const LogMemo& memo() const { return memo_; }
    const PanelSettings& settings() const { return modules_.settings; }
    TradingMode& trading() { return trading_; }
    const TradingMode& trading() const { return trading_; }
    OrderBoxActions& orderActions() { return orderActions_; }
    const OrderBoxActions& orderActions() const { return orderActions_; }
    MainMenuActions& menuActions() { return menuActions_; }
    const CommandServer& server() const { return *server_; }
    std::uint16_t port() const { return server_->port(); }

    // A CM_ message to the library, shown in the log memo first; when it cannot go, the failure
    // sound (when set) and the listener's sendFailed.
    void send(std::string_view messageText) { link_.send(messageText); }
    // "Połącz ponownie z KIV": the library logs in to the trading application again.
    void reconnect();
    // CM_ACTIONS and CM_SETUP from the settings as they stand.
    void sendSettings() { link_.sendSettings(); }
    // Publishes the server's port for the library: "Port", then "ready". A store that cannot be
    // written is told on standard error; the library's wait then runs out.
    void publishPort();
    // The library's connection has closed: the panel ends.
    bool libraryGone() const { return link_.libraryGone(); }

private:
    // The listener's call, when there is one.
    template <typename Call>
    void tell(Call call) {
        if (listener_ != nullptr) call(*listener_);
    }

    Modules modules_;
    Listener* listener_ = nullptr;
    LogMemo memo_;
    PanelState state_;
    PanelCommands commands_;
    LibraryLink link_;
    TradingMode trading_;
    OrderBoxActions orderActions_;
    MainMenuActions menuActions_;
    std::unique_ptr<CommandServer> server_;
    // The context of the work the order actions put off ("Anuluj wszystkie"): it goes first, so
    // no such work runs into a core that is going.
    QObject laterWork_;
};

}  // namespace zelvo::panel
