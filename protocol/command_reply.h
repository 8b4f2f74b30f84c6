#pragma once
// The panel's replies on the command channel: UTF-16LE lines ending in CR LF. The library reads
// none of them, but they share the connection with the panel's messages.
#include <string>
#include <string_view>

#include "protocol/command_reader.h"

namespace zelvo::protocol {

inline constexpr std::string_view kReplyCode = "200";
inline constexpr std::string_view kGreetingText = "Welcome";
inline constexpr std::string_view kExceptionReplyCode = "500";
inline constexpr std::string_view kExceptionReplyText = "Unknown Internal Error";

// "200" after a line whose word is handled, "200 " and the line after any other line.
std::string replyTextFor(const CommandLine& line);

// "200 Welcome", sent when a connection is accepted.
std::string greetingText();

// "500 Unknown Internal Error", the reply to a line whose handler failed.
std::string exceptionReplyText();

// The bytes of one reply line: the text in UTF-16LE, then CR LF.
std::string frameReply(std::string_view text);

}  // namespace zelvo::protocol
