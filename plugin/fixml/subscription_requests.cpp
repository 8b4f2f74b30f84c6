/*
 * Builds the subscription request texts by putting one request element between the shared FIXML
 * header and footer. Each function stands alone and writes the request number with
 * protocol::formatInt. Only the ticker list puts caller text into the request; it escapes that
 * text and sizes its buffer before writing.
 */
#include "plugin/fixml/subscription_requests.h"

#include <string_view>

#include "protocol/numbers.h"
#include "protocol/panel_message.h"

namespace zelvo {
namespace {

constexpr std::string_view kHeader = R"(<FIXML v="5.0" r="20080317" s="20080314">)";
constexpr std::string_view kFooter = "</FIXML>";

}  // namespace

std::string sessionStatesRequest(std::int32_t reqId) {
    std::string text(kHeader);
    // SubReqTyp 1 asks to subscribe. The element is self-closed because it has no children.
    text += R"(<TrdgSesStatReq ReqID=")" + protocol::formatInt(reqId) + R"(" SubReqTyp="1"/>)";
    text += kFooter;
    return text;
}

std::string cancelMarketDataRequest(std::int32_t reqId) {
    std::string text(kHeader);
    // SubReqTyp 2 asks to cancel. The element names no instrument, so the cancel covers every
    // market-data subscription.
    text += R"(<MktDataReq ReqID=")" + protocol::formatInt(reqId) + R"(" SubReqTyp="2"></MktDataReq>)";
    text += kFooter;
    return text;
}

// For example, reqId 7 and the list {"A"} give the header, then MktDataReq ReqID="7" SubReqTyp="1"
// MktDepth="1", then an InstReq holding Instrmt Sym="A", then the tail and the footer. An empty
// list still gives an InstReq with no Instrmt inside.
std::string subscribeTickersRequest(std::int32_t reqId, const std::vector<std::string>& tickers) {
    constexpr std::string_view kOpen = R"(<Instrmt Sym=")";
    constexpr std::string_view kClose = R"("/>)";
    std::string head = R"(<MktDataReq ReqID=")" + protocol::formatInt(reqId) + R"(" SubReqTyp="1" MktDepth="1"><InstReq>)";
    constexpr std::string_view kTail = "</InstReq></MktDataReq>";

    // The size counts each ticker's raw length. A ticker that escaping makes longer just grows the
    // string past this reservation.
    std::size_t size = kHeader.size() + head.size() + kTail.size() + kFooter.size();
    for (const auto& t : tickers) size += kOpen.size() + t.size() + kClose.size();
    std::string text;
    text.reserve(size);  // one piece for the whole list
    text += kHeader;
    text += head;
    for (const auto& t : tickers) {
        text += kOpen;
        text += protocol::escapeXmlAttribute(t);
        text += kClose;
    }
    text += kTail;
    text += kFooter;
    return text;
}

}  // namespace zelvo
