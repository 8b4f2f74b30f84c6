#include "protocol/command_line.h"

#include "protocol/text_codec.h"

namespace zelvo::protocol {

std::string sanitizeCommandText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n' || c == '\0') {
            c = ' ';
        }
    }
    return out;
}

std::string frameCommandLine(std::string_view text) {
    std::u16string units = utf8ToUtf16(sanitizeCommandText(text));
    units.push_back(u' ');
    units.push_back(u'\n');
    units.push_back(u'\0');
    std::string bytes;
    appendUtf16LE(bytes, units);
    return bytes;
}

}  // namespace zelvo::protocol
