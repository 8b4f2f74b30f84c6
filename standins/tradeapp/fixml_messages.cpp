/*
 * Builds each outgoing FIXML message as a single compact line with tinyxml2's XMLPrinter. Each
 * builder creates a Message, which opens the FIXML root; it then opens and closes its own elements
 * in strict nesting order and calls text(), which closes the root and returns the buffer.
 * Attributes of an element are pushed right after it is opened and before any child, because the
 * printer cannot add attributes once a child element has been written. The shared instrument
 * helper writes the Instrmt child used by reports, statements, session states and market data.
 */
#include "standins/tradeapp/fixml_messages.h"

#include <tinyxml2.h>

namespace zelvo::tradeapp::fixml {
namespace {

// One FIXML message on one line; attribute values escaped by the printer.
class Message {
public:
    // A null file and compact mode make the printer write into its own memory buffer with no line
    // breaks or indentation.
    Message() : printer_(nullptr, true) {
        printer_.OpenElement("FIXML", true);
        printer_.PushAttribute("v", "5.0");
        printer_.PushAttribute("r", "20080317");
        printer_.PushAttribute("s", "20080314");
    }
    void open(const char* name) { printer_.OpenElement(name, true); }
    void close() { printer_.CloseElement(true); }
    // The view is copied into a std::string because the printer needs a NUL-terminated value. The
    // printer escapes the value as it writes it.
    void attr(const char* name, std::string_view value) { printer_.PushAttribute(name, std::string(value).c_str()); }
    void attr(const char* name, std::int64_t value) { attr(name, std::to_string(value)); }
    std::string text() {
        // This closes the FIXML root opened by the constructor, so every builder must have closed
        // all of its own elements first.
        printer_.CloseElement(true);
        // CStrSize counts the terminating NUL, so one is subtracted to keep the NUL out of the
        // returned string.
        return std::string(printer_.CStr(), static_cast<std::size_t>(printer_.CStrSize() - 1));
    }

private:
    tinyxml2::XMLPrinter printer_;
};

// ID is written only when it is non-empty; marketDataAnswer passes an empty one, so its
// instruments carry Sym alone.
void instrument(Message& m, std::string_view ticker, std::string_view id) {
    m.open("Instrmt");
    m.attr("Sym", ticker);
    if (!id.empty()) m.attr("ID", id);
    m.close();
}

}  // namespace

std::string executionReport(const Order& order, const ReportDetails& d) {
    Message m;
    m.open("ExecRpt");
    m.attr("ID", order.clientId);
    // StatReqID is written only for answers to status questions. OrdID is left out while the fault
    // asks for it, so OrdID2 alone names the order.
    if (d.statusRequestId) m.attr("StatReqID", *d.statusRequestId);
    if (!d.withoutOrdId) m.attr("OrdID", order.ordId);
    m.attr("OrdID2", order.ordId2);
    m.attr("ExecID", d.execId);
    // ExecTyp and Stat are single characters taken straight from the enum values, e.g.
    // ReportType::Trade gives "F".
    m.attr("ExecTyp", std::string(1, static_cast<char>(d.type)));
    m.attr("Stat", std::string(1, static_cast<char>(order.state)));
    m.attr("Acct", order.terms.account);
    m.attr("Side", order.terms.side);
    m.attr("OrdTyp", order.terms.ordType);
    // Px and StopPx are written only when positive. AvgPx is always written.
    if (order.terms.price > 0) m.attr("Px", formatAmount(order.terms.price));
    if (order.terms.stopPrice > 0) m.attr("StopPx", formatAmount(order.terms.stopPrice));
    m.attr("TmInForce", order.terms.timeInForce);
    if (!order.terms.expireTime.empty()) m.attr("ExpireTm", order.terms.expireTime);
    m.attr("TrdDt", d.tradeDate);
    m.attr("TxnTm", d.txnTime);
    m.attr("CumQty", order.filled);
    m.attr("LeavesQty", order.leaves());
    m.attr("AvgPx", formatAmount(order.averagePrice()));
    // LastQty and LastPx appear only on trade reports.
    if (d.type == ReportType::Trade) {
        m.attr("LastQty", d.lastQuantity);
        m.attr("LastPx", formatAmount(d.lastPrice));
    }
    if (!d.rejectText.empty()) {
        m.attr("RejRsn", "99");
        m.attr("Txt", d.rejectText);
    }
    m.attr("Ccy", "PLN");
    // The Instrmt and OrdQty children come after every ExecRpt attribute; the second close ends
    // ExecRpt itself.
    instrument(m, order.terms.ticker, d.instrumentId);
    m.open("OrdQty");
    m.attr("Qty", order.terms.quantity);
    m.close();
    m.close();
    return m.text();
}

std::string userResponse(std::string_view requestId, std::string_view user, int userStat,
                         std::string_view userStatText) {
    Message m;
    m.open("UserRsp");
    if (!requestId.empty()) m.attr("UserReqID", requestId);
    m.attr("Username", user);
    m.attr("UserStat", userStat);
    if (!userStatText.empty()) m.attr("UserStatText", userStatText);
    m.close();
    return m.text();
}

// Each account becomes one Statement sibling under the root, with two Fund children and one
// Position per holding. An empty account list yields just an empty FIXML element.
std::string statement(const std::vector<AccountView>& accounts) {
    Message m;
    for (const AccountView& account : accounts) {
        m.open("Statement");
        m.attr("Acct", account.number);
        m.attr("type", std::string(1, account.type));
        m.attr("ike", "N");
        m.open("Fund");
        m.attr("name", "Cash");
        m.attr("value", formatAmount(account.cash, 2));
        m.close();
        m.open("Fund");
        m.attr("name", "FreeDeposit");
        m.attr("value", formatAmount(account.freeDeposit, 2));
        m.close();
        for (const Position& position : account.positions) {
            m.open("Position");
            m.attr("Acc110", position.quantity);
            m.attr("Acc120", position.blocked);
            instrument(m, position.ticker, position.instrumentId);
            m.close();
        }
        m.close();
    }
    return m.text();
}

std::string tradingSessionStatus(std::string_view ticker, std::string_view instrumentId, std::string_view phase) {
    Message m;
    m.open("TrdgSesStat");
    m.attr("SesID", "NORMAL");
    m.attr("SesSub", phase);
    m.attr("Stat", "2");
    instrument(m, ticker, instrumentId);
    m.close();
    return m.text();
}

std::string tradingSessionAnswer(std::string_view requestId, std::string_view subscription) {
    Message m;
    m.open("TrdgSesStat");
    m.attr("ReqID", requestId);
    m.attr("SubReqTyp", subscription);
    m.attr("Stat", "2");
    m.close();
    return m.text();
}

// First comes a header MktDataFull with TotNumReports, then one MktDataFull per instrument, all as
// siblings under one root. For example, two tickers where only the first has a last price give
// three elements, and only the second of those holds a Full child.
std::string marketDataAnswer(std::string_view requestId,
                             const std::vector<std::pair<std::string, std::optional<Amount>>>& instruments) {
    Message m;
    m.open("MktDataFull");
    m.attr("ReqID", requestId);
    m.attr("TotNumReports", static_cast<std::int64_t>(instruments.size()));
    m.close();
    for (const auto& [ticker, last] : instruments) {
        m.open("MktDataFull");
        m.attr("ReqID", requestId);
        instrument(m, ticker, "");
        if (last) {
            m.open("Full");
            m.attr("Typ", "2");
            m.attr("Px", formatAmount(*last));
            m.close();
        }
        m.close();
    }
    return m.text();
}

std::string heartbeat() {
    Message m;
    m.open("Heartbeat");
    m.close();
    return m.text();
}

std::string applicationReport(int reportId, int linkDelayMs) {
    Message m;
    m.open("ApplMsgRpt");
    m.attr("ApplRptID", reportId);
    m.attr("ApplRptTyp", "3");
    m.attr("Txt", linkDelayMs);
    m.close();
    return m.text();
}

std::string businessReject(std::string_view refMsgType, std::string_view refId, int reason, std::string_view text) {
    Message m;
    m.open("BizMsgRej");
    m.attr("RefMsgTyp", refMsgType);
    if (!refId.empty()) m.attr("RefID", refId);
    m.attr("BizRejRsn", reason);
    m.attr("Txt", text);
    m.close();
    return m.text();
}

std::string clientMessage(bool report, std::string_view msgType,
                          const std::vector<std::pair<std::string, std::string>>& attributes) {
    Message m;
    m.open(report ? "ClntMsgRpt" : "ClntMsgAck");
    m.attr("MsgTyp", msgType);
    // A copied MsgTyp or Stat is skipped because this builder writes both itself, and an element
    // cannot carry the same attribute twice.
    for (const auto& [name, value] : attributes) {
        // Ours come first and last, so every copied attribute is followed by a blank.
        if (name == "MsgTyp" || name == "Stat") continue;
        m.attr(name.c_str(), value);
    }
    // A report carries Stat "1" and an acknowledgement carries Stat "0".
    m.attr("Stat", report ? "1" : "0");
    m.close();
    return m.text();
}

}  // namespace zelvo::tradeapp::fixml
