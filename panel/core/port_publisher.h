#pragma once
// Publishing the command server's port for the library: under the library's key, "Port" first,
// then "ready" = 1, so whoever sees "ready" set reads this panel's port. The panel never writes
// "ready" = 0 and never deletes the key.
#include <cstdint>

#include "platform/registry.h"

namespace zelvo::panel {

// Fails, saying why, when the store could not be written (then "ready" is not set).
platform::Outcome publishPort(std::uint16_t port, platform::Registry& registry);

}  // namespace zelvo::panel
