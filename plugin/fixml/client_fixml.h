#pragma once
// A formula's own FIXML message (kivFIXML): its body wrapped into a FIXML message with an ID of
// its own, and the filter text that picks the trading application's later messages about it for
// "clientFIXML.txt".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// The longest name of the ID attribute, in bytes.
constexpr std::size_t kClientIdNameLimit = 20;

// The message: the FIXML header, the body with its first "%d" replaced by the ID as decimal
// text, and the footer. Every other byte of the body goes out as written (percent signs
// included). Nothing when the body holds no "%d".
std::optional<std::string> clientMessage(std::string_view body, std::int32_t id);

// The filter text: the attribute's name, '=', the ID in double quotes and one blank.
std::string clientFilter(std::string_view idName, std::int32_t id);

}  // namespace zelvo
