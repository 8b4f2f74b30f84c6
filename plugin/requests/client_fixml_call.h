#pragma once
// A formula's own FIXML message (kivFIXML) sent to the trading application.
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

struct Parts;

// Sends a formula's message: the ID is the odd number next to lastID (lastID advances by 2,
// also when the name is then refused), the filter is kept for the notifications to come, and the
// message is exchanged on the synchronous port. The answer text, or nothing with lastError -45
// (empty body or name, no "%d", a name over 20 bytes, no answer) or -46 (no memory for the
// message); lastError 0 with an answer. Takes no syncBusy and waits for no pacing.
std::optional<std::string> sendClientFixml(Parts& parts, std::string_view body, std::string_view idName);

}  // namespace zelvo
