/*
 * Builds the windowless panel in member order: memo, state, command handlers, library link,
 * trading mode and the two action sets, with lambdas that call back into this object. The
 * constructor then routes each model's change notice to the listener through tell. After that it
 * starts the command server with the handler table and moves the library's log when a week is due.
 * Finally it loads today's orders.
 */
#include "panel/core/panel_core.h"

#include <QTimer>

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "panel/core/port_publisher.h"
#include "panel/core/settings_file.h"
#include "panel/core/weekly_log_move.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "protocol/panel_message.h"

namespace zelvo::panel {

PanelCore::PanelCore(Modules modules)
    : modules_(modules),
      memo_(modules.settings),
      state_(modules.clock, modules.sounds),
      commands_(memo_, modules.settings, state_,
                CommandHooks{[this](std::string_view caption, std::string_view text) {
                                 // The warning goes straight to the listener, so honouring the
                                 // hook's no-waiting rule falls to the listener's warning.
                                 tell([&](Listener& l) { l.warning(caption, text); });
                             },
                             [this] { orderActions_.followSelection(); }}),
      link_(
          memo_, modules.settings, state_.sounds,
          [this](std::string_view bytes) { return server_ != nullptr && server_->writeToLatest(bytes); },
          [this] { tell([](Listener& l) { l.sendFailed(); }); }),
      trading_(state_.instruments, state_.manualOrder, [this](std::string_view text) { send(text); }),
      orderActions_(
          state_, [this](std::string_view message) { send(message); },
          [this](std::chrono::milliseconds delay, std::function<void()> work) {
              // With laterWork_ as context, Qt drops pending work once that object is destroyed.
              QTimer::singleShot(delay, &laterWork_, std::move(work));
          }),
      menuActions_(state_) {
    memo_.setListener(
        [this](bool dropped, const std::string&) { tell([&](Listener& l) { l.logLineAdded(dropped); }); });
    state_.orderBox.setListener(
        [this](OrderBox::Change change, int item) { tell([&](Listener& l) { l.orderBoxChanged(change, item); }); });
    state_.sounds.setListener([this] { tell([](Listener& l) { l.silenceChanged(); }); });
    orderActions_.setListener([this] { tell([](Listener& l) { l.orderMenusChanged(); }); });
    trading_.setControlsHook(
        [this](int tradingMode) { tell([&](Listener& l) { l.tradingModeSwitched(tradingMode); }); });

    CommandServer::Events events;
    events.connected = [this] { link_.libraryConnected(); };
    events.disconnected = [this](bool wasLatest) { link_.libraryDisconnected(wasLatest); };
    events.note = [this](const std::string& line) { memo_.addLog(line); };
    // server_ stays null until this line, and the link's write lambda checks for that. A send made
    // earlier therefore fails instead of dereferencing null.
    server_ = std::make_unique<CommandServer>(commands_.table(), std::move(events));
    // The listeners are already attached when this throws, so nothing of the core survives a
    // failed listen.
    if (!server_->listen()) throw std::runtime_error("Nie można uruchomić serwera komend na 127.0.0.1");

    platform::IniFile settingsFile(kSettingsFile);
    moveLogWeekly(settingsFile, kSettingsSection, modules_.clock, {});
    // the box shows the list last-first; the texts come with the orders' ORDER lines
    state_.loadOrders();
}

void PanelCore::reconnect() { send(protocol::msg::kiv()); }

void PanelCore::publishPort() {
    platform::Registry registry;
    // A failed publish is only reported on standard error; the core keeps running with its server
    // listening.
    if (const platform::Outcome published = panel::publishPort(server_->port(), registry); !published)
        std::fprintf(stderr, "kivTarvisor64: the port cannot be published: %s\n", published.error.c_str());
}

}  // namespace zelvo::panel
