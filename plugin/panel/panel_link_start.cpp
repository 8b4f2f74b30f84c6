// Starting the panel, waiting for it to publish its port, and connecting to it.
#include <string>

#include "platform/process.h"
#include "platform/registry.h"
#include "plugin/base/module_state.h"
#include "plugin/log/log.h"
#include "plugin/panel/panel_link.h"
#include "protocol/panel_registry.h"

namespace zelvo {

namespace {
constexpr const char* kNoThread = "Nie można utworzyć wątku dla Interfejsem";
}  // namespace

int PanelLink::resetReady() {
    platform::Registry registry;
    platform::Outcome written = registry.createKey(protocol::kPanelSettingsKey);
    if (written) written = registry.setDword(protocol::kPanelSettingsKey, protocol::kPanelReadyValue, 0);
    if (written) return 0;
    if (written.error.empty()) return kReadyUnwrittenSilently;
    log_.write(written.error);
    return kReadyUnwritten;
}

int PanelLink::readPanelPort() {
    platform::Registry registry;
    if (!registry.keyExists(protocol::kPanelSettingsKey)) {
        state_.lastError.set(err::kPanelPorts);
        log_.write("Błąd odczytu danych portów Interfejsu");
        return err::kPanelPorts;
    }
    const auto ready = registry.getDword(protocol::kPanelSettingsKey, protocol::kPanelReadyValue);
    const auto port = registry.getDword(protocol::kPanelSettingsKey, protocol::kPanelPortValue);
    panelPort_.store(port.value_or(0));
    log_.write("Port interfejsu", std::to_string(port.value_or(0)));
    return ready.value_or(0) != 0 ? 1 : 0;
}

int PanelLink::waitForPanel() {
    platform::Clock& clock = state_.clock();
    const std::uint32_t start = clock.tickMs();
    for (;;) {
        if (stopping_.load()) return 0;
        // unsigned difference: a wrap of the tick counter does not matter
        if (static_cast<std::uint32_t>(clock.tickMs() - start) >= kWaitLimitMs) return 0;
        const int answer = readPanelPort();
        if (answer != 0) return answer;
        clock.sleepMs(kWaitPollMs);
    }
}

int PanelLink::startPanel() {
    resetReady();  // a failure is logged; the panel is started all the same
    // an explicit path in the working folder: the panel is never looked up through PATH
    const auto& folder = state_.workDir();
    const std::filesystem::path program =
        folder.empty() ? std::filesystem::path(".") / kPanelProgram : folder / kPanelProgram;
    const auto started = platform::spawnDetached(program, {}, folder);
    if (!started.ok) {
        state_.lastError.set(err::kPanelStart);
        log_.write("Nie można uruchomić Interfejsu", started.error);
        return err::kPanelStart;
    }
    if (!startReceiver()) {
        state_.lastError.set(err::kPanelThread);
        log_.write(kNoThread);
        return err::kPanelThread;
    }
    state_.lastError.clear();
    return 0;
}

bool PanelLink::startReceiver() {
    std::lock_guard ctl(controlMutex_);
    if (receiverHandle_.load()) return true;
    // a receiver that saw its connection end has cleared its handle and is returning
    if (receiverThread_.joinable()) receiverThread_.join();
    stopping_.store(false);
    try {
        receiverThread_ = std::thread([this] { panelReceiver(); });
    } catch (const std::system_error&) {
        return false;
    }
    receiverHandle_.store(true);
    return true;
}

int PanelLink::connectPanel() {
    auto socket = currentSocket();
    if (!socket) {
        auto made = std::make_shared<platform::TcpSocket>(platform::TcpSocket::create());
        if (!made->valid()) {
            log_.write(errorDescription(err::kPanelSocket));
            return err::kPanelSocket;
        }
        std::lock_guard lock(socketMutex_);
        // a stop that already closed the socket would not see this one: never block on it
        if (stopping_.load()) return kConnectFailed;
        panelSocket_ = made;
        socket = made;
    }
    const std::uint32_t port = panelPort_.load();
    if (port == 0 || port > 65535 || !socket->connect(static_cast<std::uint16_t>(port))) {
        closePanelSocket();
        log_.write("Błąd łączenia się z Interfejsem");
        return kConnectFailed;
    }
    // The defaults until this panel's CM_SETUP, which it sends first thing on the connection and
    // this thread reads only after this: no log level or time-out of an earlier panel lingers.
    log_.setLevel(2);
    hooks_.connected();
    panelConnected_.store(true);
    if (!startSender()) {
        state_.lastError.set(err::kPanelThread);
        log_.write(kNoThread);
        return err::kPanelThread;
    }
    state_.lastError.clear();
    return 0;
}

}  // namespace zelvo
