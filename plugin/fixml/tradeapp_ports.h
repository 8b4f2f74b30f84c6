#pragma once
// The trading application's two FIXML ports and their on/off switches, as that application
// publishes them in the registry store.
#include <cstdint>
#include <optional>

namespace zelvo {

enum class PortKind { Sync, Async };

struct TradeAppPort {
    bool keyMissing = false;             // the application's settings key does not exist
    std::optional<std::uint16_t> port;   // nothing: the value is missing or not a port number
    bool switchedOff = false;            // the switch value is exactly "0"
};

// Reads the port and switch of one interface from the application's settings key.
TradeAppPort readTradeAppPort(PortKind kind);

}  // namespace zelvo
