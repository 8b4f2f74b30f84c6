/*
 * Builds the four order request texts through Message, a tinyxml2 printer wrapper. Message opens
 * the FIXML header and the request element, takes attributes and one-attribute children in call
 * order, and closes both on finish. The type code comes from the prices through typeByPrices,
 * unless a new order carries a PEG type. Times come from the caller's LocalTime and the order's
 * validUntil. orderPricesError is the check for prices the builders could not send whole.
 */
#include "plugin/fixml/fixml_order_builders.h"

#include <tinyxml2.h>

#include <cstdio>

#include "plugin/base/errors.h"
#include "protocol/numbers.h"

namespace zelvo {
namespace {

using protocol::zelvoOrder;

constexpr double kMarketPcr = -1.0;
constexpr double kMarketFromLimit = -2.0;

double effectivePrice(const zelvoOrder& order) { return marketPrice(order.price); }

bool isPeg(const zelvoOrder& order) {
    return !order.ordType.empty() && (order.ordType[0] == 'E' || order.ordType[0] == 'G');
}

// The code the prices give; later rules win.
const char* typeByPrices(const zelvoOrder& order) {
    // Rules apply in order, later ones overriding. Price 0 with stopPrice 0 passes "3" and ends at
    // "1". Price 10 with stopPrice 9 gives "4". Price -1 with stopPrice 9 passes "4" but ends at
    // "K". Price -2 counts as 0.
    const double price = effectivePrice(order);
    const char* type = "L";
    if (price != 0 && order.stopPrice != 0) type = "4";
    if (price == 0) type = "3";
    if (price == 0 && order.stopPrice == 0) type = "1";
    if (price == kMarketPcr) type = "K";
    return type;
}

// "YYYYMMDD-HH:MM:SS" of the moment the request is built.
std::string transactionTime(const platform::LocalTime& now) {
    char text[48];
    // dateNumber supplies the date part; snprintf never writes past the 48-byte buffer.
    std::snprintf(text, sizeof text, "%d-%02d:%02d:%02d", now.dateNumber(), now.hour, now.minute, now.second);
    return text;
}

std::string expireTime(int validUntil, bool leadingZero) {
    char text[48];
    // validUntil packs HHMMSS as one decimal number: 93000 gives 93000/10000 = 9, 3000/100 = 30
    // and 0. That reads "09:30:00" with leadingZero and "9:30:00" without it.
    std::snprintf(text, sizeof text, leadingZero ? "%02d:%02d:%02d" : "%d:%02d:%02d", validUntil / 10000,
                  validUntil % 10000 / 100, validUntil % 100);
    return text;
}

// TmInForce of a time-in-force code other than a positive end time: "f" next fixing, "7" at the
// close, "0" the day.
const char* timeInForce(int validUntil) {
    // Any other value, 0 included, gives "0".
    if (validUntil == -1) return "f";
    if (validUntil == -2) return "7";
    return "0";
}

// One compact message: <FIXML ...><element ...>children</element></FIXML>, values escaped.
class Message {
public:
    // With no file, the printer writes into its own buffer; compact mode, here and on each
    // element, adds no indentation or line breaks.
    explicit Message(const char* element) : printer_(nullptr, true) {
        printer_.OpenElement("FIXML", true);
        printer_.PushAttribute("v", "5.0");
        printer_.PushAttribute("r", "20080317");
        printer_.PushAttribute("s", "20080314");
        printer_.OpenElement(element, true);
    }
    Message& attr(const char* name, const std::string& value) {
        printer_.PushAttribute(name, value.c_str());
        return *this;
    }
    // Integers go out as decimal text and prices through formatFixed with 4.
    Message& attr(const char* name, long long value) { return attr(name, protocol::formatInt(value)); }
    Message& price(const char* name, double value) { return attr(name, protocol::formatFixed(value, 4)); }
    // Attributes pushed after a child would not belong to the request element, so each builder
    // adds its children last.
    Message& child(const char* element, const char* name, const std::string& value) {
        printer_.OpenElement(element, true);
        printer_.PushAttribute(name, value.c_str());
        printer_.CloseElement(true);
        return *this;
    }
    std::string finish() {
        printer_.CloseElement(true);
        printer_.CloseElement(true);
        // The first close ends the request element and the second ends FIXML; CStrSize counts the
        // terminating null, hence the -1.
        return std::string(printer_.CStr(), static_cast<std::size_t>(printer_.CStrSize() - 1));
    }

private:
    tinyxml2::XMLPrinter printer_;
};

void addInstrumentAndQuantity(Message& message, const zelvoOrder& order) {
    message.child("Instrmt", "Sym", order.ticker);
    message.child("OrdQty", "Qty", protocol::formatInt(order.quantity));
}

}  // namespace

// Only exactly -2 maps to 0; -1 (PCR) and every other value pass through unchanged.
double marketPrice(double price) { return price == kMarketFromLimit ? 0.0 : price; }

int orderPricesError(const zelvoOrder& order, bool newOrder) {
    const double price = effectivePrice(order);
    // Price -1 passes here and -3 fails. A stopPrice of -1 fails a plain order but passes a new
    // PEG order. A modification (newOrder false) never gets the PEG exemption.
    if (price < 0 && price != kMarketPcr) return err::kBadParameter;
    const bool peg = newOrder && isPeg(order);
    // an activation type without its activation price would go out as a broken order
    if (!peg && order.stopPrice < 0) return err::kBadParameter;
    return 0;
}

std::string newOrderType(const zelvoOrder& order) {
    return isPeg(order) ? order.ordType : typeByPrices(order);
}

std::string replaceOrderType(const zelvoOrder& order) { return typeByPrices(order); }

// A new order's ID is its localId, while cancel, status and replace take a separate requestId.
std::string buildOrder(const zelvoOrder& order, const platform::LocalTime& now) {
    const std::string type = newOrderType(order);
    Message message("Order");
    message.attr("ID", order.localId)
        .attr("TrdDt", now.dateNumber())
        .attr("Acct", order.account)
        .attr("Side", order.side)
        .attr("TxnTm", transactionTime(now));
    // A positive validUntil is an end time, sent as "t" with a zero-padded ExpireTm; anything else
    // is a code for timeInForce.
    if (order.validUntil > 0) {
        message.attr("TmInForce", "t").attr("ExpireTm", expireTime(order.validUntil, true));
    } else {
        message.attr("TmInForce", timeInForce(order.validUntil));
    }
    message.attr("OrdTyp", type);
    // Px goes out only for a positive effective price, so market (0 or -2) and PCR (-1) go without
    // it; StopPx likewise only when positive.
    if (effectivePrice(order) > 0) message.price("Px", order.price);
    if (order.stopPrice > 0) message.price("StopPx", order.stopPrice);
    message.attr("Ccy", "PLN");
    addInstrumentAndQuantity(message, order);
    return message.finish();
}

namespace {
// An order the trading application named by OrdID2 alone: an empty OrdID names nothing, so the
// request names it by OrdID2 as well.
void addSecondIdWhenAlone(Message& message, const zelvoOrder& order) {
    if (order.ordId.empty() && !order.ordId2.empty()) message.attr("OrdID2", order.ordId2);
}
}  // namespace

// Carries no TrdDt, OrdTyp, price or time in force; the order is named by OrdID2 alone.
std::string buildCancel(const zelvoOrder& order, int requestId, const platform::LocalTime& now) {
    Message message("OrdCxlReq");
    message.attr("ID", requestId)
        .attr("OrdID2", order.ordId2)
        .attr("TxnTm", transactionTime(now))
        .attr("Acct", order.account)
        .attr("Side", order.side);
    addInstrumentAndQuantity(message, order);
    return message.finish();
}

// Uses StatReqID rather than ID; OrdID is always written, and OrdID2 is added only when OrdID is
// empty.
std::string buildStatusRequest(const zelvoOrder& order, int requestId) {
    Message message("OrdStatReq");
    message.attr("StatReqID", requestId).attr("OrdID", order.ordId);
    addSecondIdWhenAlone(message, order);
    message.attr("Acct", order.account).attr("Side", order.side);
    message.child("Instrmt", "Sym", order.ticker);
    return message.finish();
}

std::string buildReplace(const zelvoOrder& order, int requestId, const platform::LocalTime& now) {
    const std::string type = replaceOrderType(order);
    Message message("OrdCxlRplcReq");
    message.attr("ID", requestId).attr("OrdID", order.ordId);
    addSecondIdWhenAlone(message, order);
    message.attr("TrdDt", now.dateNumber())
        .attr("Acct", order.account)
        .attr("Side", order.side)
        .attr("TxnTm", transactionTime(now));
    // A modification's ExpireTm has no leading zero on the hour. A validUntil of 0, or any other
    // code, sends no TmInForce at all.
    if (order.validUntil > 0) {
        message.attr("TmInForce", "t").attr("ExpireTm", expireTime(order.validUntil, false));
    } else if (order.validUntil == -1 || order.validUntil == -2) {
        // next fixing and at the close go out as a new order sends them
        message.attr("TmInForce", timeInForce(order.validUntil));
    }
    message.attr("OrdTyp", type);
    // A PCR modification ("K") sends neither Px nor StopPx, even with a positive stopPrice.
    if (type != "K") {
        if (effectivePrice(order) > 0) message.price("Px", order.price);
        if (order.stopPrice > 0) message.price("StopPx", order.stopPrice);
    }
    message.attr("Ccy", "PLN");
    addInstrumentAndQuantity(message, order);
    return message.finish();
}

}  // namespace zelvo
