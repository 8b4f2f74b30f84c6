#include "plugin/fixml/tradeapp_ports.h"

#include <charconv>
#include <string>

#include "platform/registry.h"
#include "protocol/tradeapp_registry.h"

namespace zelvo {
namespace {

// A decimal port number; blanks around it are allowed, anything else makes it unreadable.
std::optional<std::uint16_t> parsePort(const std::string& text) {
    std::size_t b = text.find_first_not_of(' ');
    std::size_t e = text.find_last_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    unsigned value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    auto [p, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || p != last || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

TradeAppPort readTradeAppPort(PortKind kind) {
    using namespace protocol;
    const char* portName = kind == PortKind::Sync ? kTradeAppSyncPortValue : kTradeAppAsyncPortValue;
    const char* switchName = kind == PortKind::Sync ? kTradeAppSyncSwitchValue : kTradeAppAsyncSwitchValue;

    platform::Registry registry;  // the store as $XDG_CONFIG_HOME names it now
    TradeAppPort result;
    if (!registry.keyExists(kTradeAppSettingsKey)) {
        result.keyMissing = true;
        return result;
    }
    if (auto text = registry.getString(kTradeAppSettingsKey, portName)) result.port = parsePort(*text);
    // a missing switch counts as on; only the exact text "0" switches the interface off
    auto sw = registry.getString(kTradeAppSettingsKey, switchName);
    result.switchedOff = sw && *sw == "0";
    return result;
}

}  // namespace zelvo
