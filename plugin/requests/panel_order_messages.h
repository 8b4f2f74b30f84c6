#pragma once
// The panel's messages that ask the trading application something on the receiver thread: a
// manual order (CM_ORD), a cancel (CM_CANCEL) and a state question (CM_ASK_STATE). Each is a
// synchronous request, so the receiver reads no further message while it waits; one that meets a
// formula thread's request under way fails as that request's busy refusal.
#include "protocol/panel_message.h"

namespace zelvo {

struct Parts;

// <CM_ORD PAPIER DIR CNT LIM AKT WDC ACC/>: answered "ORDM <ordId>" or "ORDM ERROR".
void panelManualOrder(Parts& parts, const protocol::PanelMessage& message);
// <CM_CANCEL ID/>
void panelCancel(Parts& parts, const protocol::PanelMessage& message);
// <CM_ASK_STATE ID/>: answered by the order's ORDER line, or SND -14 / SND 1024.
void panelAskState(Parts& parts, const protocol::PanelMessage& message);

}  // namespace zelvo
