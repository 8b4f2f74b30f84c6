/*
 * Writes order records as space-separated order-file lines and reads them back; it also builds the
 * ORDER command text and fills a record from that command's parameters. A present bitmask says
 * which fields a line holds. appendOrderFileLine writes the mask, then walks kLineFields writing a
 * token for each set bit plus filled, which is always written. readOrderFileLine walks the same
 * table to hand the tokens back out, so both depend on kLineFields being the one shared order.
 * Text fields are cut to byte limits with cutUtf8, and storeCut and tokenOf keep the rule that a
 * set text bit has a non-empty token.
 */
#include "protocol/zelvo_order.h"

#include <array>

#include "protocol/line_tokens.h"
#include "protocol/numbers.h"
#include "protocol/text_codec.h"

namespace zelvo::protocol {

namespace {

// Gives the byte limit of a text field. The caller supplies ordType's limit, either
// orderLimit::ordType or orderLimit::panelOrdType; bits that are not text fields give 0.
std::size_t limitOf(std::uint32_t bit, std::size_t ordTypeLimit) {
    switch (bit) {
    case orderBit::ordId: return orderLimit::ordId;
    case orderBit::ordId2: return orderLimit::ordId2;
    case orderBit::account: return orderLimit::account;
    case orderBit::ticker: return orderLimit::ticker;
    case orderBit::instrumentId: return orderLimit::instrumentId;
    case orderBit::txnTime: return orderLimit::txnTime;
    case orderBit::ordType: return ordTypeLimit;
    default: return 0;
    }
}

// Field lookups for a record and for a const record alike.
template <class Order>
auto textField(Order& order, std::uint32_t bit) -> decltype(&order.ordId) {
    switch (bit) {
    case orderBit::ordId: return &order.ordId;
    case orderBit::ordId2: return &order.ordId2;
    case orderBit::account: return &order.account;
    case orderBit::ticker: return &order.ticker;
    case orderBit::instrumentId: return &order.instrumentId;
    case orderBit::txnTime: return &order.txnTime;
    case orderBit::ordType: return &order.ordType;
    // Returns null for a bit that names no text field; setText relies on this to reject such bits.
    default: return nullptr;
    }
}

// The fields of an order line in the order they are written (not the order of the bits).
enum class Kind { Int, Price, Text, Filled };
struct LineField {
    std::uint32_t bit;
    Kind kind;
};
// Filled has no bit and sits on every line, between quantity and status. Example: with ordId2,
// instrumentId and txnTime absent, a line holds the mask plus 15 tokens.
constexpr std::array<LineField, 18> kLineFields = {{
    {orderBit::localId, Kind::Int},
    {orderBit::ordId, Kind::Text},
    {orderBit::ordId2, Kind::Text},
    {orderBit::account, Kind::Text},
    {orderBit::ticker, Kind::Text},
    {orderBit::instrumentId, Kind::Text},
    {orderBit::side, Kind::Int},
    {orderBit::price, Kind::Price},
    {orderBit::stopPrice, Kind::Price},
    {orderBit::quantity, Kind::Int},
    {0, Kind::Filled},
    {orderBit::status, Kind::Int},
    {orderBit::orderDate, Kind::Int},
    {orderBit::orderTime, Kind::Int},
    {orderBit::ordType, Kind::Text},
    {orderBit::tradeDate, Kind::Int},
    {orderBit::txnTime, Kind::Text},
    {orderBit::validUntil, Kind::Int},
}};

template <class Order>
auto intField(Order& order, std::uint32_t bit) -> decltype(&order.filled) {
    switch (bit) {
    case orderBit::localId: return &order.localId;
    case orderBit::side: return &order.side;
    case orderBit::quantity: return &order.quantity;
    case orderBit::status: return &order.status;
    case orderBit::orderDate: return &order.orderDate;
    case orderBit::orderTime: return &order.orderTime;
    case orderBit::tradeDate: return &order.tradeDate;
    case orderBit::validUntil: return &order.validUntil;
    // Any other bit, including filled's 0, maps to filled.
    default: return &order.filled;
    }
}

template <class Order>
auto priceField(Order& order, std::uint32_t bit) -> decltype(&order.price) {
    // Every bit other than price maps to stopPrice.
    return bit == orderBit::price ? &order.price : &order.stopPrice;
}

// A text stored cut to its field's limit. A cut that leaves nothing of a text (its first character
// is longer than the limit) takes the field's bit away too: a set bit always has its token.
void storeCut(zelvoOrder& order, std::uint32_t bit, std::string_view text, std::size_t limit) {
    const std::string_view cut = cutUtf8(text, limit);
    *textField(order, bit) = std::string(cut);
    // An empty input is just stored. Only a non-empty text cut to nothing, such as a 3-byte €
    // under the 2-byte ordType limit, loses its bit, so writing the record back emits no empty
    // slot.
    if (cut.empty() && !text.empty()) {
        order.present &= ~bit;
    }
}

// The text as it may go into a line: cut to its limit, or nothing when it is no token.
std::string_view tokenOf(const zelvoOrder& order, std::uint32_t bit) {
    const std::string& text = *textField(order, bit);
    if (!isOrderToken(text)) {
        return {};
    }
    // The cut always uses the file's ordType limit, whatever limit the record was read with.
    return cutUtf8(text, limitOf(bit, orderLimit::ordType));
}

}  // namespace

bool isOrderToken(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    // Only separator bytes, as isTokenSeparator defines them, disqualify a text; control bytes and
    // multi-byte UTF-8 pass.
    for (const char c : text) {
        if (isTokenSeparator(c)) {
            return false;
        }
    }
    return true;
}

bool zelvoOrder::setText(std::uint32_t bit, std::string_view text) {
    std::string* field = textField(*this, bit);
    if (field == nullptr || !isOrderToken(text)) {
        return false;
    }
    // A text cut to nothing returns false and leaves both the field and the bit unchanged.
    const std::string_view cut = cutUtf8(text, limitOf(bit, orderLimit::ordType));
    if (cut.empty()) {
        return false;
    }
    *field = std::string(cut);
    present |= bit;
    // Keeps the numeric time in step with the stored text.
    if (bit == orderBit::txnTime) {
        txnTimeNumber = txnTimeNumberOf(*field);
    }
    return true;
}

zelvoOrder makeNewOrder(const NewOrderFields& fields, int localId, int currentDate) {
    zelvoOrder order;
    order.localId = localId;
    order.ticker = std::string(cutUtf8(fields.ticker, orderLimit::ticker));
    order.account = std::string(cutUtf8(fields.account, orderLimit::account));
    order.side = fields.side;
    order.quantity = fields.quantity;
    order.price = static_cast<double>(fields.price);
    order.stopPrice = static_cast<double>(fields.stopPrice);
    order.orderDate = fields.orderDate;
    order.orderTime = fields.orderTime;
    order.validUntil = fields.validUntil;
    order.tradeDate = currentDate;
    // Every new order gets the same fixed bits. The validUntil bit is added only for a non-zero
    // value, so -1 sets it.
    order.present = orderBit::newOrder;
    if (fields.validUntil != 0) {
        order.present |= orderBit::validUntil;
    }
    return order;
}

int txnTimeNumberOf(std::string_view txnTime) {
    // YYYYMMDD-HH:MM:SS
    const auto part = [&](std::size_t at) -> int {
        if (at >= txnTime.size()) {
            return 0;
        }
        std::string_view digits = txnTime.substr(at, 2);
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                return 0;
            }
        }
        return parseIntPrefix(digits);
    };
    return part(9) * 10000 + part(12) * 100 + part(15);
}

void appendOrderFileLine(std::string& out, const zelvoOrder& order) {
    // This first pass clears the bit of any text field that has no writable token, so the written
    // mask matches the tokens. For example, 393215 becomes 393179 when ordId2 and instrumentId
    // have no token.
    std::uint32_t written = order.present;
    for (const LineField& field : kLineFields) {
        if (field.kind == Kind::Text && order.has(field.bit) && tokenOf(order, field.bit).empty()) {
            written &= ~field.bit;
        }
    }
    appendInt(out, static_cast<std::int32_t>(written));
    out += ' ';
    for (const LineField& field : kLineFields) {
        if (field.kind != Kind::Filled && (written & field.bit) == 0) {
            continue;
        }
        switch (field.kind) {
        case Kind::Int:
        case Kind::Filled:
            appendInt(out, *intField(order, field.bit));
            break;
        case Kind::Price:
            // Prices are written with four decimals; the tests show the digits do not follow the
            // locale.
            appendFixed(out, *priceField(order, field.bit), 4);
            break;
        case Kind::Text:
            out += tokenOf(order, field.bit);
            break;
        }
        out += ' ';
    }
}

std::string orderFileLine(const zelvoOrder& order) {
    std::string out;
    appendOrderFileLine(out, order);
    return out;
}

zelvoOrder readOrderFileLine(std::string_view line, std::size_t ordTypeLimit) {
    // At most 25 tokens are taken and any more are ignored; a full line needs 19, the mask plus
    // the 18 table entries.
    constexpr std::size_t kMaxTokens = 25;
    std::array<std::string_view, kMaxTokens> tokens{};
    std::size_t count = 0;
    std::size_t at = 0;
    while (count < kMaxTokens) {
        const std::string_view token = nextToken(line, at);
        if (token.empty()) {
            break;
        }
        tokens[count++] = token;
    }

    zelvoOrder order;
    if (count == 0) {
        return order;
    }
    // The mask comes from the first token, and only fields whose bits are set, plus filled,
    // consume later tokens.
    order.present = static_cast<std::uint32_t>(parseIntPrefix(tokens[0]));
    std::size_t next = 1;
    for (const LineField& field : kLineFields) {
        if (field.kind != Kind::Filled && !order.has(field.bit)) {
            continue;
        }
        // The bits stay set even when tokens run out: "1025 4" gives localId 4, status 0 and a
        // mask still of 1025.
        if (next >= count) {
            break;  // the missing tokens leave their fields empty or 0
        }
        const std::string_view token = tokens[next++];
        switch (field.kind) {
        case Kind::Int:
        case Kind::Filled:
            *intField(order, field.bit) = parseIntPrefix(token);
            break;
        case Kind::Price:
            *priceField(order, field.bit) = parseDoublePrefix(token);
            break;
        case Kind::Text:
            // The cut can clear a bit, so the returned mask may differ from the one in the line.
            storeCut(order, field.bit, token, limitOf(field.bit, ordTypeLimit));
            break;
        }
    }
    // txnTimeNumber is not in the line, so it is derived from the text.
    if (order.has(orderBit::txnTime)) {
        order.txnTimeNumber = txnTimeNumberOf(order.txnTime);
    }
    return order;
}

// Always writes ORDER plus 15 fields with single blanks. An absent text leaves an empty slot, so
// the positions never shift, and the numbers are written whatever the bits say.
std::string orderCommandText(const zelvoOrder& order) {
    std::string out = "ORDER ";
    out += tokenOf(order, orderBit::ordId);
    out += ' ';
    out += tokenOf(order, orderBit::ordId2);
    out += ' ';
    out += tokenOf(order, orderBit::ticker);
    out += ' ';
    out += tokenOf(order, orderBit::instrumentId);
    out += ' ';
    appendInt(out, order.side);
    out += ' ';
    appendInt(out, order.quantity);
    out += ' ';
    appendInt(out, order.filled);
    out += ' ';
    appendFixed(out, order.price, 4);
    out += ' ';
    appendFixed(out, order.stopPrice, 4);
    out += ' ';
    appendInt(out, order.status);
    out += ' ';
    appendInt(out, order.orderDate);
    out += ' ';
    appendInt(out, order.orderTime);
    out += ' ';
    // The mask goes out as stored, not adjusted for text fields whose tokens came out empty.
    appendInt(out, static_cast<std::int32_t>(order.present));
    out += ' ';
    appendInt(out, order.validUntil);
    out += ' ';
    out += tokenOf(order, orderBit::ordType);
    return out;
}

// Gives the token after a round trip through UTF-16, cut with the panel's limits; the panel's
// ordType limit is used for that field.
std::string idAsPanelHoldsIt(const zelvoOrder& order, std::uint32_t bit) {
    const std::string carried = asChannelCarriesIt(tokenOf(order, bit));
    return std::string(cutUtf8(carried, limitOf(bit, orderLimit::panelOrdType)));
}

OrderCommandFill fillFromOrderCommand(const std::vector<std::string>& params) {
    OrderCommandFill result;
    // With fewer than 14 parameters, ok stays false and the record stays default.
    if (params.size() < 14) {
        return result;
    }
    zelvoOrder& order = result.order;
    // Integer parameters are parsed strictly, and a bad one becomes 0. Prices are read by prefix,
    // so "12.5abc" gives 12.5 and "x" gives 0.
    const auto integer = [&](std::size_t i) { return parseIntStrict(params[i]).value_or(0); };
    order.present = static_cast<std::uint32_t>(integer(12));
    storeCut(order, orderBit::ordId, params[0], orderLimit::ordId);
    storeCut(order, orderBit::ordId2, params[1], orderLimit::ordId2);
    storeCut(order, orderBit::ticker, params[2], orderLimit::ticker);
    order.side = integer(4);
    order.quantity = integer(5);
    order.filled = integer(6);
    order.price = parseDoublePrefix(params[7]);
    order.stopPrice = parseDoublePrefix(params[8]);
    order.status = integer(9);
    order.orderDate = integer(10);
    order.orderTime = integer(11);
    order.validUntil = integer(13);
    // The optional 15th parameter is ordType, cut to the panel's limit. A first character longer
    // than that limit clears the ordType bit from the mask just read.
    if (params.size() > 14) {
        storeCut(order, orderBit::ordType, params[14], orderLimit::panelOrdType);
    }
    result.ok = true;
    return result;
}

}  // namespace zelvo::protocol
