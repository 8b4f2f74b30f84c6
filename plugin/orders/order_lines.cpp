/*
 * Builds the order texts. The ORD texts for the panel join a report body to a date and time
 * through protocol::cmd::ord. The trace texts build their own "[date time] " prefix and send the
 * whole line through lineSafe. Numbers go in through appendInt and appendFixed. Any side other
 * than kBuy is written as a sell.
 */
#include "plugin/orders/order_lines.h"

#include <cstdio>

#include "plugin/base/errors.h"
#include "plugin/log/log.h"
#include "protocol/command_texts.h"
#include "protocol/numbers.h"

namespace zelvo::orderline {
namespace {

using protocol::appendFixed;
using protocol::appendInt;

// The side as the report lines write it: both words take five places.
std::string_view sideWord(int side) { return side == kBuy ? "BUY  " : "SELL "; }

// What follows "ORD [date time] " in every order report: "<word>ticker Ilość=q".
std::string orderHead(std::string_view word, std::string_view ticker, std::int32_t quantity) {
    // The word keeps its trailing spaces and the ticker follows it directly, so sideWord(kBuy),
    // "KGH" and 10 give "BUY  KGH Ilość=10".
    std::string out(word);
    out += ticker;
    out += " Ilość=";
    appendInt(out, quantity);
    return out;
}

// `head` followed by " ID=<ordId>".
std::string withId(std::string head, std::string_view ordId) {
    // The head is taken by value, so the caller's temporary is extended in place rather than
    // copied again.
    head += " ID=";
    head += ordId;
    return head;
}

// "[%8d %06d] "
std::string stamp(std::int32_t date, std::int32_t time) {
    // Forty bytes hold two ints of at most eleven characters each plus the brackets and spaces.
    // %06d pads the time with zeros, so 93005 is written as "093005".
    char buf[40];
    std::snprintf(buf, sizeof buf, "[%8d %06d] ", static_cast<int>(date), static_cast<int>(time));
    return buf;
}

// Unlike sideWord and the words in refused, these words carry no padding. A value outside the four
// kinds yields an empty word.
std::string_view traceWord(Kind kind) {
    switch (kind) {
        case Kind::Buy: return "BUY";
        case Kind::BuyPeg: return "BUY PEG";
        case Kind::Sell: return "SELL";
        case Kind::SellPeg: return "SELL PEG";
    }
    return "";
}

// Only orderTrace asks this, to leave out the LimAkt field.
bool isPeg(Kind kind) { return kind == Kind::BuyPeg || kind == Kind::SellPeg; }

}  // namespace

std::string placed(int side, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                   std::string_view ordId) {
    return protocol::cmd::ord(date, time, withId(orderHead(sideWord(side), ticker, quantity), ordId));
}

std::string notPlaced(int side, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity) {
    // With no ID to report, a "?" stands in its place.
    return protocol::cmd::ord(date, time, orderHead(sideWord(side), ticker, quantity) + " ID=? - nie złożono!");
}

std::string testPlaced(int side, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                       int count) {
    // In test mode the running count stands as the ID. For a sell of count 7, the line ends in
    // "ID=7X".
    std::string report = orderHead(sideWord(side), ticker, quantity);
    report += " ID=";
    appendInt(report, count);
    if (side != kBuy) report += 'X';
    return protocol::cmd::ord(date, time, report);
}

std::string refused(Kind kind, std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                    int code) {
    // The plain words are padded to five places and the PEG words take one trailing space. A kind
    // outside the switch leaves the word empty.
    std::string word;
    switch (kind) {
        case Kind::Buy: word = "BUY  "; break;
        case Kind::BuyPeg: word = "BUY PEG "; break;
        case Kind::Sell: word = "SELL "; break;
        case Kind::SellPeg: word = "SELL PEG "; break;
    }
    std::string report = orderHead(word, ticker, quantity);
    report += ' ';
    report += errorDescription(code);
    return protocol::cmd::ord(date, time, report);
}

std::string modified(std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                     std::string_view ordId) {
    return protocol::cmd::ord(date, time, withId(orderHead("MOD  ", ticker, quantity), ordId));
}

std::string notModified(std::int32_t date, std::int32_t time, std::string_view ticker, std::int32_t quantity,
                        std::string_view ordId) {
    return protocol::cmd::ord(date, time,
                              withId(orderHead("MOD  ", ticker, quantity), ordId) + " - nie zmodyfikowano!");
}

std::string testModified(std::int32_t date, std::int32_t time, std::int32_t localId, std::int32_t quantity, int count) {
    // The test line names the order by its local number instead of a ticker, and puts only one
    // space after MOD.
    std::string report = "MOD ";
    appendInt(report, localId);
    report += " Ilość=";
    appendInt(report, quantity);
    report += " ID=";
    appendInt(report, count);
    return protocol::cmd::ord(date, time, report);
}

std::string cancelled(std::int32_t date, std::int32_t time, std::string_view id) {
    return protocol::cmd::ord(date, time, "CANCEL ID=" + std::string(id));
}

std::string notCancelled(std::int32_t date, std::int32_t time, std::string_view id) {
    return protocol::cmd::ord(date, time, "CANCEL ID=" + std::string(id) + " - nie anulowano!");
}

std::string testCancelled(std::int32_t date, std::int32_t time, std::string_view id, int count) {
    // The given id comes before "ID=", and the test count comes after it.
    std::string report = "CANCEL ";
    report += id;
    report += " ID=";
    appendInt(report, count);
    return protocol::cmd::ord(date, time, report);
}

std::string openingTrace(Kind kind) { return "Zlecenie " + std::string(traceWord(kind)); }

std::string orderTrace(Kind kind, std::int32_t date, std::int32_t time, std::string_view ticker,
                       std::int32_t quantity, double limit, double activation, std::int32_t validUntil,
                       std::string_view account) {
    // The ticker and account come from outside, so the finished line goes through lineSafe as a
    // whole rather than field by field.
    std::string out = stamp(date, time);
    out += traceWord(kind);
    out += ' ';
    out += ticker;
    out += " Ilość=";
    appendInt(out, quantity);
    out += " Limit=";
    // Four decimals are always written: a limit of 12.5 appears as "Limit=12.5000".
    appendFixed(out, limit, 4);
    // The PEG kinds write no LimAkt, so `activation` has no effect for them.
    if (!isPeg(kind)) {
        out += " LimAkt=";
        appendFixed(out, activation, 4);
    }
    out += " WażneDo=";
    appendInt(out, validUntil);
    out += " Konto=";
    out += account;
    return lineSafe(out);
}

std::string modifyTrace(std::int32_t date, std::int32_t time, std::string_view ticker, std::string_view id,
                        std::int32_t quantity, double limit, std::int32_t validUntil) {
    std::string out = stamp(date, time);
    out += "MODIFY ";
    out += ticker;
    out += " ID=";
    out += id;
    out += " Ilość=";
    appendInt(out, quantity);
    out += " Limit=";
    appendFixed(out, limit, 4);
    out += " WażneDo=";
    appendInt(out, validUntil);
    return lineSafe(out);
}

std::string cancelTrace(std::int32_t date, std::int32_t time, std::string_view id) {
    // This is the only trace built in a single expression; it still passes through lineSafe,
    // because the id is not checked here.
    return lineSafe(stamp(date, time) + "CANCEL ID=" + std::string(id));
}

}  // namespace zelvo::orderline
