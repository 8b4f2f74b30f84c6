// What the library does with each message of the trading application: plain substring tests on
// the raw text, in a fixed order; the first that matches decides.
#include <tinyxml2.h>

#include <charconv>
#include <mutex>
#include <string>

#include "plugin/base/module_state.h"
#include "plugin/base/ticker.h"
#include "plugin/fixml/account_statements.h"
#include "plugin/fixml/exec_report.h"
#include "plugin/fixml/execution_reports.h"
#include "plugin/fixml/fixml_session.h"
#include "plugin/fixml/fixml_text.h"
#include "plugin/fixml/instrument_list.h"
#include "plugin/log/log.h"
#include "plugin/log/panel_lines.h"

namespace zelvo {
namespace {

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// UserStatText of a session report, in the order they are tested, and the event each raises.
struct SessionText {
    const char* text;
    LinkEvent event;
};
constexpr SessionText kSessionTexts[] = {
    {"UserStatText=\"3\"", LinkEvent::Online},  {"UserStatText=\"1\"", LinkEvent::Disconnected},
    {"UserStatText=\"2\"", LinkEvent::Offline}, {"UserStatText=\"4\"", LinkEvent::Disconnected},
    {"UserStatText=\"5\"", LinkEvent::EntryClosed},
};

// SesSub of TrdgSesStat (exact, case counts) and the session code kept for the ticker.
struct SessionCode {
    const char* sesSub;
    int code;
};
constexpr SessionCode kSessionCodes[] = {
    {"COCO", 5}, {"COCA", 3}, {"COAU", 4}, {"HALT", 1}, {"CLCA", 6}, {"CLAU", 7},
    {"LTAL", 8}, {"CTAL", 8}, {"CLSD", 9}, {"COMO", 9}, {"LAMO", 9}, {"EAMO", 2},
};

int sessionCode(std::string_view sesSub) {
    for (const auto& c : kSessionCodes)
        if (sesSub == c.sesSub) return c.code;
    return 0;
}

// The root's first child element of that name in a parsed document, or null.
const tinyxml2::XMLElement* childOfRoot(tinyxml2::XMLDocument& doc, std::string_view text, const char* name) {
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return nullptr;
    const tinyxml2::XMLElement* root = doc.RootElement();
    return root ? root->FirstChildElement(name) : nullptr;
}

}  // namespace

void FixmlSession::runEnded() {
    orders_.settleReports(runChanged_);
    runChanged_ = false;
}

Dispatched FixmlSession::dispatchFixml(std::string_view text, bool deferSave) {
    clientFilters.copyMatching(text);

    if (has(text, "UserStat=\"1")) {
        setStatus(LinkEvent::Connected);
        return Dispatched::Connected;
    }
    if (has(text, "UserStat=\"2")) {
        setStatus(LinkEvent::Disconnected);
        return Dispatched::LinkLost;
    }
    if (has(text, "UserStat=\"6")) {
        for (const auto& s : kSessionTexts) {
            if (has(text, s.text)) {
                setStatus(s.event);
                break;
            }
        }
        return Dispatched::SessionReport;
    }
    if (has(text, "Statement")) {
        setStatus(LinkEvent::LoggedIn);
        // one step under the state lock: no reader sees the accounts half refilled
        std::lock_guard state(state_.stateMutex);
        accounts_.parseStatements(text);
        return Dispatched::Statement;
    }
    if (has(text, "ExecRpt")) {
        applyExecutionReport(text, deferSave);
        return Dispatched::ExecutionReport;
    }
    if (has(text, "TrdgSesStat")) {
        applySessionState(text);
        return Dispatched::TradingSession;
    }
    if (has(text, "ApplMsgRpt")) {
        applyLinkQuality(text);
        return Dispatched::LinkQuality;
    }
    if (has(text, "BizMsgRej")) {
        queueBusinessReject(text);
        return Dispatched::BusinessReject;
    }
    return Dispatched::Ignored;
}

void FixmlSession::applyExecutionReport(std::string_view text, bool deferSave) {
    auto order = parseExecRpt(log_, text);
    const std::string entry = maskPassword(text);
    if (!order) {
        log_.write(entry, "ASYNC");
        return;
    }
    // found by OrdID, else OrdID2: merged, saved and reported on a change; "Nieznane zlecenie"
    // logged when the book does not hold it; the report's entry first, with what it gives
    if (orders_.applyReport(*order, entry, "ASYNC", deferSave) && deferSave) runChanged_ = true;
}

void FixmlSession::applySessionState(std::string_view text) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* stat = childOfRoot(doc, text, "TrdgSesStat");
    if (!stat) return;
    const char* sesSub = stat->Attribute("SesSub");
    const int code = sessionCode(sesSub ? sesSub : "");
    const tinyxml2::XMLElement* instrument = stat->FirstChildElement("Instrmt");
    const char* sym = instrument ? instrument->Attribute("Sym") : nullptr;
    // the peer's ticker meets the same rules as every other ticker before it is kept
    if (!sym || !validTicker(sym)) return;
    // a ticker met for the first time is registered; its first code is not kept
    instruments_.applySessionState(sym, code);
}

void FixmlSession::applyLinkQuality(std::string_view text) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* report = childOfRoot(doc, text, "ApplMsgRpt");
    if (!report) return;
    // a Txt that is missing or not a whole number says nothing about the link
    int delay = 0;
    if (report->QueryIntAttribute("Txt", &delay) != tinyxml2::XML_SUCCESS) return;
    setStatus(delay <= 500 ? LinkEvent::GoodLink : LinkEvent::SlowLink);
}

void FixmlSession::queueBusinessReject(std::string_view text) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* reject = childOfRoot(doc, text, "BizMsgRej");
    if (!reject) {
        panel_.queueCommand("ERR Otrzymano nieznaną informację o błędzie");
        return;
    }
    const char* txt = reject->Attribute("Txt");
    // the peer's text must not break the command line it travels in
    panel_.queueCommand("ERR " + lineSafe(txt ? txt : ""));
}

}  // namespace zelvo
