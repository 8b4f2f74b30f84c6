/*
 * Builds the panel's reply texts from the reply constants and frames one reply as UTF-16LE ending
 * in CR LF.
 */
#include "protocol/command_reply.h"

#include "protocol/text_codec.h"

namespace zelvo::protocol {

std::string replyTextFor(const CommandLine& line) {
    std::string text(kReplyCode);
    // Only an unrecognised line is echoed back: "FOO 1" gives "200 FOO 1".
    if (!line.known()) {
        text += ' ';
        text += line.line;
    }
    return text;
}

std::string greetingText() {
    std::string text(kReplyCode);
    text += ' ';
    text += kGreetingText;
    return text;
}

std::string exceptionReplyText() {
    std::string text(kExceptionReplyCode);
    text += ' ';
    text += kExceptionReplyText;
    return text;
}

std::string frameReply(std::string_view text) {
    std::string bytes;
    appendUtf16LE(bytes, utf8ToUtf16(text));
    appendUtf16LE(bytes, u"\r\n");
    return bytes;
}

}  // namespace zelvo::protocol
