/*
 * Cuts a peer's text at its first NUL and hides Password attribute values before logging, both by
 * plain search on the raw text.
 */
#include "plugin/fixml/fixml_text.h"

namespace zelvo {

std::string untilNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

std::string maskPassword(std::string_view text) {
    static constexpr std::string_view kKey = "Password=";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t key = text.find(kKey, pos);
        if (key == std::string_view::npos) break;
        std::size_t open = key + kKey.size();
        out.append(text.substr(pos, open - pos));
        pos = open;
        // A key not followed by a quote is copied as it stands and the search goes on past it.
        if (open >= text.size() || (text[open] != '"' && text[open] != '\'')) continue;
        // Password='ab' becomes Password='****', the closing quote matching the opening one.
        const std::size_t close = text.find(text[open], open + 1);
        // an unterminated value is masked to the end of the text
        out += text[open];
        out += "****";
        if (close == std::string_view::npos) return out;
        out += text[open];
        pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace zelvo
