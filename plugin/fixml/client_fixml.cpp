#include "plugin/fixml/client_fixml.h"

#include "protocol/numbers.h"

namespace zelvo {

std::optional<std::string> clientMessage(std::string_view body, std::int32_t id) {
    // The body is the formula's text, never a format: only its first "%d" is ours to fill.
    const std::size_t at = body.find("%d");
    if (at == std::string_view::npos) return std::nullopt;
    std::string text = R"(<FIXML v="5.0" r="20080317" s="20080314">)";
    text.append(body.substr(0, at));
    protocol::appendInt(text, id);
    text.append(body.substr(at + 2));
    text += "</FIXML>";
    return text;
}

std::string clientFilter(std::string_view idName, std::int32_t id) {
    std::string text(idName);
    text += "=\"";
    protocol::appendInt(text, id);
    text += "\" ";
    return text;
}

}  // namespace zelvo
