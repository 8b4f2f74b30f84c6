/*
 * Parses one FIXML text with tinyxml2 and reads the first ExecRpt under its root into a fresh
 * zelvoOrder. Each field and its presence bit are set only when the attribute exists and converts.
 * readExecRpt also notes a RejRsn with its Txt or, when there is no ExecRpt, a BizMsgRej's Txt.
 * parseExecRpt adds logging of both on top and returns the order alone. statusFromStat maps the
 * Stat code to the protocol's order status.
 */
#include "plugin/fixml/exec_report.h"

#include <tinyxml2.h>

#include "plugin/log/log.h"

#include "protocol/numbers.h"

namespace zelvo {
namespace {

using protocol::zelvoOrder;
namespace bit = protocol::orderBit;

// Stat is cut to this many bytes before it is mapped.
constexpr std::size_t kStatLimit = 11;

// Tolerates a null element, so a missing Instrmt or OrdQty child reads as missing attributes.
const char* attribute(const tinyxml2::XMLElement* element, const char* name) {
    return element ? element->Attribute(name) : nullptr;
}

// An integer attribute that reads as one sets its field and bit; anything else is left out.
void readInt(const tinyxml2::XMLElement* element, const char* name, zelvoOrder& order, std::int32_t& field,
             std::uint32_t fieldBit) {
    const char* text = attribute(element, name);
    if (!text) return;
    // A text that parseIntStrict rejects leaves both the field and its bit untouched.
    if (auto value = protocol::parseIntStrict(text)) {
        field = *value;
        order.present |= fieldBit;
    }
}

void readPrice(const tinyxml2::XMLElement* element, const char* name, zelvoOrder& order, double& field,
               std::uint32_t fieldBit) {
    const char* text = attribute(element, name);
    if (!text) return;
    if (auto value = protocol::parseDoubleStrict(text)) {
        field = *value;
        order.present |= fieldBit;
    }
}

// Texts are kept only as one token cut to the field's limit (setText); an empty one sets nothing.
void readText(const tinyxml2::XMLElement* element, const char* name, zelvoOrder& order, std::uint32_t fieldBit) {
    if (const char* text = attribute(element, name)) order.setText(fieldBit, text);
}

zelvoOrder readReport(const tinyxml2::XMLElement* report) {
    zelvoOrder order;
    readInt(report, "ID", order, order.localId, bit::localId);
    readInt(report, "TrdDt", order, order.tradeDate, bit::tradeDate);
    readText(report, "TxnTm", order, bit::txnTime);
    readText(report, "OrdID", order, bit::ordId);
    readText(report, "OrdID2", order, bit::ordId2);
    readText(report, "Acct", order, bit::account);
    readInt(report, "Side", order, order.side, bit::side);
    readPrice(report, "Px", order, order.price, bit::price);
    readPrice(report, "StopPx", order, order.stopPrice, bit::stopPrice);
    readInt(report, "CumQty", order, order.filled, bit::filledFromAnswer);
    readText(report, "OrdTyp", order, bit::ordType);
    // An empty Stat still clears status to 0 but sets no bit; a non-empty one sets the bit even
    // when its code maps to 0.
    if (const char* stat = report->Attribute("Stat")) {
        order.status = 0;
        if (*stat != '\0') {
            order.status = statusFromStat(std::string_view(stat).substr(0, kStatLimit));
            order.present |= bit::status;
        }
    }
    // Sym and ID come from the Instrmt child and Qty from OrdQty; when the child is absent,
    // nothing is set.
    const tinyxml2::XMLElement* instrument = report->FirstChildElement("Instrmt");
    readText(instrument, "Sym", order, bit::ticker);
    readText(instrument, "ID", order, bit::instrumentId);
    readInt(report->FirstChildElement("OrdQty"), "Qty", order, order.quantity, bit::quantity);
    // answerValid needs at least one of the two order IDs the trading application assigns.
    order.answerValid = order.has(bit::ordId) || order.has(bit::ordId2);
    return order;
}

}  // namespace

int statusFromStat(std::string_view stat) {
    namespace st = protocol::orderStatus;
    if (stat.empty()) return 0;
    // Only the first character chooses, except for '8': "80" and "81" must match exactly, and any
    // other text starting with 8 (say "8" or "82") is rejected.
    switch (stat[0]) {
        case '0': return st::accepted;
        case '1': return st::active;
        case '2': return st::executed;
        case '4': return st::cancelled;
        case '6': return st::cancelPending;
        case '8':
            if (stat == "80") return st::cancelled;
            if (stat == "81") return st::archived;
            return st::rejected;
        case 'C': return st::archived;
        case 'E': return st::modifyPending;
        default: return 0;
    }
}

ExecRptReading readExecRpt(std::string_view text) {
    ExecRptReading reading;
    if (text.empty()) return reading;
    tinyxml2::XMLDocument doc;
    // A text that does not parse, or has no root, returns a reading with no order and no reject.
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return reading;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return reading;
    // An ExecRpt wins, so a BizMsgRej beside it is never looked at.
    if (const tinyxml2::XMLElement* report = root->FirstChildElement("ExecRpt")) {
        reading.order = readReport(report);
        if (report->Attribute("RejRsn")) {
            reading.rejected = true;
            const char* txt = report->Attribute("Txt");
            reading.rejectText = txt ? txt : "";
        }
        return reading;
    }
    const tinyxml2::XMLElement* reject = root->FirstChildElement("BizMsgRej");
    // A BizMsgRej without BizRejRsn leaves businessReject empty.
    if (reject && reject->Attribute("BizRejRsn")) {
        const char* txt = reject->Attribute("Txt");
        reading.businessReject = txt ? txt : "";
    }
    return reading;
}

std::optional<zelvoOrder> parseExecRpt(Log& log, std::string_view text, bool* rejected) {
    ExecRptReading reading = readExecRpt(text);
    // Set true only for a parsed ExecRpt that carries RejRsn.
    if (rejected) *rejected = reading.order && reading.rejected;
    if (reading.order && reading.rejected) {
        const zelvoOrder& order = *reading.order;
        // the log keeps the peer's texts on one line
        std::string line = "ERR " + order.ticker + (order.side == 1 ? " BUY  " : " SELL ") +
                           protocol::formatInt(order.quantity);
        // For example, ticker ABC, side 1 and quantity 10 give "ERR ABC BUY  10"; any side other
        // than 1 reads SELL. The reject text follows as the detail.
        log.write(line, reading.rejectText, loglevel::kUser);
    } else if (reading.businessReject) {
        // A business reject is logged with an empty detail.
        log.write(*reading.businessReject, std::string_view{}, loglevel::kUser);
    }
    return std::move(reading.order);
}

}  // namespace zelvo
