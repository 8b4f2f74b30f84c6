/*
 * Sends a formula's own FIXML text to the trading application and answers the reply. The text is
 * checked for a "%d" slot, an odd request ID is taken from the order book, and the ID is put into
 * both the filter and the message. The filter is registered with the session before the
 * synchronous exchange, and every refusal goes through one lambda that logs and sets lastError.
 */
#include "plugin/requests/client_fixml_call.h"

#include <new>

#include "plugin/base/errors.h"
#include "plugin/base/module_state.h"
#include "plugin/fixml/client_fixml.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_transport.h"
#include "plugin/log/log.h"
#include "plugin/orders/order_book.h"
#include "plugin/requests/parts.h"

namespace zelvo {

std::optional<std::string> sendClientFixml(Parts& parts, std::string_view body, std::string_view idName) {
    auto refuse = [&parts](const char* text, int code) -> std::optional<std::string> {
        parts.log.write(text);
        parts.state.lastError.set(code);
        return std::nullopt;
    };
    if (body.empty() || idName.empty() || body.find("%d") == std::string_view::npos)
        return refuse("Nieprawidłowy komunikat FIXML", err::kClientFixml);

    // lastID is even (the library's own requests take even numbers): the odd one above it is
    // the formula's, and lastID moves past it
    const int advanced = parts.book.nextID();
    const int previous = advanced - 2;
    // If nextID answers 12, previous is 10 and the ID is 11; an odd previous value is used as it
    // is.
    const std::int32_t id = previous % 2 == 0 ? previous + 1 : previous;
    // The name is checked only after nextID, so a refused name still uses up the number.
    if (idName.size() > kClientIdNameLimit)
        return refuse("Zbyt długi identyfiaktor komunikatu FIXML", err::kClientFixml);

    std::string filter;
    std::optional<std::string> message;
    // Both the filter and the message are built inside the try block, so running out of memory in
    // either one ends as kMemory.
    try {
        filter = clientFilter(idName, id);
        parts.log.write(filter);
        message = clientMessage(body, id);
    } catch (const std::bad_alloc&) {
        return refuse("Nieudana alokacja pamięci", err::kMemory);
    }
    parts.log.write(*message);
    // The filter is registered before the exchange begins, so it is already held while the answer
    // is awaited.
    parts.session.clientFilters.add(filter);

    SyncAnswer answer = parts.transport.syncExchange(*message);
    if (!answer) return refuse("Brak odpowiedzi na wysyłanie komunikatu klienta", err::kClientFixml);
    parts.state.lastError.clear();
    return std::move(answer.text);
}

}  // namespace zelvo
