#pragma once
// What the library does with a message from the panel (CM_TR_A, CM_ACTIONS, CM_ORD ...).
#include <string_view>

namespace zelvo {

struct Parts;

// Handles one complete message (the text before its NUL) on the panel receiver thread; the
// receiver acknowledges it with the line OK when this returns.
void handlePanelMessage(Parts& parts, std::string_view message);

}  // namespace zelvo
