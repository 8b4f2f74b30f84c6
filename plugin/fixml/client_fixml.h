#pragma once
// A formula's own FIXML message (kivFIXML): its body wrapped into a FIXML message with an ID of
// its own, sent on the synchronous port, and the filter text that picks the trading
// application's later messages about it for "clientFIXML.txt".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

class Plugin;

// The longest name of the ID attribute, in bytes.
constexpr std::size_t kClientIdNameLimit = 20;

// The message: the FIXML header, the body with its first "%d" replaced by the ID as decimal
// text, and the footer. Every other byte of the body goes out as written (percent signs
// included). Nothing when the body holds no "%d".
std::optional<std::string> clientMessage(std::string_view body, std::int32_t id);

// The filter text: the attribute's name, '=', the ID in double quotes and one blank.
std::string clientFilter(std::string_view idName, std::int32_t id);

// Sends a formula's message: the ID is the odd number next to lastID (lastID advances by 2,
// also when the name is then refused), the filter is kept for the notifications to come, and the
// message is exchanged on the synchronous port. The answer text, or nothing with lastError -45
// (empty body or name, no "%d", a name over 20 bytes, no answer) or -46 (no memory for the
// message); lastError 0 with an answer. Takes no syncBusy and waits for no pacing.
std::optional<std::string> sendClientFixml(Plugin& plugin, std::string_view body, std::string_view idName);

}  // namespace zelvo
