#pragma once
// The table of AFL functions handed to the host, and the library's one module object behind it.
#include "protocol/host_abi.h"

namespace zelvo {
class Plugin;

// The module object the exported functions and the table's handlers work on.
Plugin& thePlugin();

// The 29 entries in registration order.
const abi::FunctionTableEntry* functionTable();

}  // namespace zelvo
