#pragma once
// The table of AFL functions handed to the host through GetFunctionTable. The library's entry
// defines it: its handlers run the AFL requests on the one module object.
#include "protocol/host_abi.h"

namespace zelvo {

// The 29 entries in registration order.
const abi::FunctionTableEntry* functionTable();

}  // namespace zelvo
