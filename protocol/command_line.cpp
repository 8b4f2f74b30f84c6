#include "protocol/command_line.h"

#include "protocol/text_codec.h"

namespace zelvo::protocol {

void appendSanitized(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    for (std::size_t i = start; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '\r' || c == '\n' || c == '\0') out[i] = ' ';
    }
}

std::string sanitizeCommandText(std::string_view text) {
    std::string out;
    appendSanitized(out, text);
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
