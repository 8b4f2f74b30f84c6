// Panel messages as the library receives them: bytes cut at NUL in receives of any size, each
// piece read as a message and handled by the library; and the builder's messages read back as
// what they were built from.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz/fuzz_plugin.h"
#include "fuzz/fuzz_support.h"
#include "plugin/requests/panel_messages.h"
#include "protocol/panel_message.h"

using namespace zelvo;
using namespace zelvo::protocol;

namespace {

void readAll(const PanelMessage& message) {
    for (const auto& [name, value] : message.attributes()) {
        FUZZ_CHECK(message.has(name));
        message.intValue(name);
        if (const auto number = message.doubleValue(name)) FUZZ_CHECK(std::isfinite(*number));
    }
}

// A value the builder writes comes back unchanged (a NUL, which would end the message, as a
// blank); line ends are left out, as XML reads them as blanks.
void checkTextRoundTrip(std::string_view value) {
    std::string plain;
    for (const char c : value)
        if (c != '\r' && c != '\n' && c != '\t') plain += c;
    const auto back = PanelMessage::parse(msg::cancel(plain));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->name() == "CM_CANCEL");
    std::string expected = plain;
    for (char& c : expected)
        if (c == '\0') c = ' ';
    FUZZ_CHECK(back->text("ID") == expected);
}

// The panel's manual order carries its prices as text: they read back as the same numbers.
void checkManualOrder(const std::uint8_t* data, std::size_t size) {
    if (size < 2 * sizeof(double)) return;
    double activation = 0;
    msg::ManualOrder order;
    std::memcpy(&order.limit, data, sizeof(double));
    std::memcpy(&activation, data + sizeof(double), sizeof(double));
    if (!std::isfinite(order.limit) || !std::isfinite(activation)) return;
    order.activation = activation;
    order.ticker = "KGHM";
    order.side = 1;
    order.quantity = 10;
    const auto back = PanelMessage::parse(msg::manualOrder(order));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->doubleValue("LIM") == order.limit);
    FUZZ_CHECK(back->doubleValue("AKT") == activation);
}

void handleInLibrary(std::string_view bytes, std::size_t chunk) {
    auto& under = fuzz::PluginUnderFuzz::instance();
    under.reset();
    Plugin& plugin = under.plugin();
    static const bool handlerSet = [&plugin] {
        plugin.panel.setMessageHandler([&plugin](std::string_view message) {
            // CM_KIV starts a new session with the trading application: no part of reading
            const auto parsed = PanelMessage::parse(message);
            if (parsed && parsed->name() == "CM_KIV") return;
            handlePanelMessage(plugin.parts, message);
        });
        return true;
    }();
    (void)handlerSet;
    while (!bytes.empty()) {
        const std::size_t n = std::min(chunk, bytes.size());
        plugin.panel.handleReceived(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    // what is left waiting ends here, so the next input starts clean
    plugin.panel.handleReceived(std::string_view("\0", 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkManualOrder(data, size);

    fuzz::FuzzInput input(data, size);
    const std::size_t chunk = 1 + input.byte() % 64;
    const std::size_t maxPending = 8 + input.byte();
    const std::string_view bytes = input.rest();

    NulSplitter splitter(maxPending);
    std::size_t consumed = 0;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const auto result = splitter.feed(bytes.substr(at, chunk));
        for (const std::string& piece : result.pieces) {
            FUZZ_CHECK(piece.size() <= maxPending);
            FUZZ_CHECK(piece.find('\0') == std::string::npos);
            consumed += piece.size() + 1;
            if (!isPanelMessagePiece(piece)) continue;
            if (const auto message = PanelMessage::parse(piece)) readAll(*message);
        }
        consumed += result.droppedBytes;
        FUZZ_CHECK(splitter.pendingBytes() <= maxPending);
    }
    FUZZ_CHECK(consumed <= bytes.size());

    if (const auto whole = PanelMessage::parse(bytes)) readAll(*whole);
    checkTextRoundTrip(bytes.substr(0, 64));
    handleInLibrary(bytes, chunk);
    return 0;
}
