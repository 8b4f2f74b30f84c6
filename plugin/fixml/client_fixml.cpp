#include "plugin/fixml/client_fixml.h"

#include <new>

#include "plugin/plugin.h"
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

std::optional<std::string> sendClientFixml(Plugin& plugin, std::string_view body, std::string_view idName) {
    auto refuse = [&plugin](const char* text, int code) -> std::optional<std::string> {
        plugin.log.write(text);
        plugin.lastError.set(code);
        return std::nullopt;
    };
    if (body.empty() || idName.empty() || body.find("%d") == std::string_view::npos)
        return refuse("Nieprawidłowy komunikat FIXML", err::kClientFixml);

    // lastID is even (the library's own requests take even numbers): the odd one above it is
    // the formula's, and lastID moves past it
    const int advanced = plugin.book.nextID();
    const int previous = advanced - 2;
    const std::int32_t id = previous % 2 == 0 ? previous + 1 : previous;
    if (idName.size() > kClientIdNameLimit)
        return refuse("Zbyt długi identyfiaktor komunikatu FIXML", err::kClientFixml);

    std::string filter;
    std::optional<std::string> message;
    try {
        filter = clientFilter(idName, id);
        plugin.log.write(filter);
        message = clientMessage(body, id);
    } catch (const std::bad_alloc&) {
        return refuse("Nieudana alokacja pamięci", err::kMemory);
    }
    plugin.log.write(*message);
    plugin.session.clientFilters.add(filter);

    SyncAnswer answer = plugin.transport.syncExchange(*message);
    if (!answer) return refuse("Brak odpowiedzi na wysyłanie komunikatu klienta", err::kClientFixml);
    plugin.lastError.clear();
    return std::move(answer.text);
}

}  // namespace zelvo
