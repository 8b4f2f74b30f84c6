/*
 * Answers each request of the synchronous port. handle parses the FIXML text and holds the market
 * lock through Market::Hold for the whole handling. A UserReq goes to the login logic. After
 * login, orders, cancels, replaces, status, session and market-data requests go to their own
 * handlers, and any other element gets a client message from handleClient. Each handler returns an
 * Answer: its text is written at once, and its optional after callback is run later by the
 * simulator. Every such callback takes a fresh Hold, since the one in handle is gone by then.
 * Missing or invalid attributes become business rejects, which are also pushed on the notification
 * port afterwards.
 */
#include "standins/tradeapp/sync_requests.h"

#include "standins/tradeapp/amount.h"
#include "standins/tradeapp/fault_controls.h"

namespace zelvo::tradeapp {
namespace {

using fixml::ReportType;

constexpr const char* kNotLoggedIn = "Użytkownik niezalogowany";
constexpr const char* kUnknownOrder = "Nieznane zlecenie";

// BizRejRsn codes.
constexpr int kRejectOther = 0;
constexpr int kRejectUnknownId = 1;
constexpr int kRejectUnsupported = 3;
constexpr int kRejectMissingField = 5;
constexpr int kRejectNotAuthorized = 6;

std::string missing(const char* name) { return std::string("Brak atrybutu ") + name; }

// The ID a business reject refers to: the first request ID attribute the message has.
std::string requestIdOf(const FixmlRequest& request) {
    // ID is tried before UserReqID, ReqID and StatReqID, so a message carrying both ID and ReqID
    // is rejected under its ID. A message with none of them gives an empty ID.
    for (const char* name : {"ID", "UserReqID", "ReqID", "StatReqID"}) {
        if (auto value = request.attribute(name)) return *value;
    }
    return {};
}

// Px and StopPx, where given, into the terms; the name of the first that is no amount, or nullptr.
const char* readPrices(const FixmlRequest& request, OrderTerms& terms) {
    // Px is read before StopPx, so if both are bad the reject names Px. An absent attribute leaves
    // its term as OrderTerms set it.
    for (const char* name : {"Px", "StopPx"}) {
        auto text = request.attribute(name);
        if (!text) continue;
        auto value = parseAmount(*text);
        if (!value) return name;
        (std::string_view(name) == "Px" ? terms.price : terms.stopPrice) = *value;
    }
    return nullptr;
}

}  // namespace

// Keeps copies of the accepted login and references to the market and faults, which must outlive
// this object.
SyncRequests::SyncRequests(const SimConfig& config, Market& market, const FaultControls& faults)
    : user_(config.user), password_(config.password), market_(market), faults_(faults) {}

SyncRequests::Answer SyncRequests::handle(const std::string& text) {
    FixmlRequest request = parseFixmlRequest(text);
    // The Hold is taken even for a malformed request and lasts until the answer text is built.
    Market::Hold market(market_);
    if (!request.wellFormed) return reject(request, kRejectOther, request.problem);
    const std::string& element = request.element;
    if (element == "UserReq") return handleUserRequest(market, request);
    // Every element except UserReq needs a login, including those handleClient would answer.
    if (!market.loggedIn()) return reject(request, kRejectNotAuthorized, kNotLoggedIn);
    if (element == "Order") return handleOrder(market, request);
    if (element == "OrdCxlReq") return handleCancel(market, request);
    if (element == "OrdCxlRplcReq") return handleReplace(market, request);
    if (element == "OrdStatReq") return handleStatus(market, request);
    if (element == "TrdgSesStatReq") return handleSessionRequest(market, request);
    if (element == "MktDataReq") return handleMarketData(market, request);
    // Any element not named above reaches this point.
    return handleClient(request);
}

SyncRequests::Answer SyncRequests::reject(const FixmlRequest& request, int reason, std::string_view text) {
    Answer answer;
    answer.text = fixml::businessReject(request.element, requestIdOf(request), reason, text);
    // The reject text is both the answer and, copied into the callback, a later push on the
    // notification port.
    answer.after = [this, push = answer.text] {
        Market::Hold market(market_);
        market.push(push);
    };
    return answer;
}

SyncRequests::Answer SyncRequests::handleUserRequest(Market::Hold& market, const FixmlRequest& request) {
    auto type = parseInteger(request.attribute("UserReqTyp").value_or(""));
    // A UserReqTyp that is absent or does not parse as an integer is rejected as missing.
    if (!type) return reject(request, kRejectMissingField, missing("UserReqTyp"));
    const std::string id = request.attribute("UserReqID").value_or("");
    const std::string user = request.attribute("Username").value_or("");
    Answer answer;
    // Type 1 logs in, 2 logs out and 4 reports whether a login is active; any other number is
    // rejected as unsupported.
    switch (*type) {
        case 1: {
            const std::string password = request.attribute("Password").value_or("");
            // The refusal fault is checked before the credentials, so it wins even with the right
            // login. The user name is compared before the password.
            if (faults_.loginRefused()) {
                answer.text = fixml::userResponse(id, user, 4, "Logowanie odrzucone");
            } else if (user != user_) {
                answer.text = fixml::userResponse(id, user, 3, "Nieznany użytkownik");
            } else if (password != password_) {
                answer.text = fixml::userResponse(id, user, 4, "Nieprawidłowe hasło");
            } else {
                // The market is marked logged in before the answer is written, so a request on a
                // later connection already finds the login.
                market.logIn();
                answer.text = fixml::userResponse(id, user, 1, {});
                // A reader connected before the login gets its statements now; one that connects
                // later gets them when it is accepted (whichever comes first, once).
                answer.after = [this] {
                    Market::Hold later(market_);
                    later.welcomeReader();
                };
            }
            return answer;
        }
        case 2:
            // Logs out even when no login was active, and schedules nothing.
            market.logOut();
            answer.text = fixml::userResponse(id, user, 2, {});
            return answer;
        case 4:
            if (!faults_.answerStatusQuestions()) {
                // With drop set, serveOne writes no answer and schedules nothing.
                answer.drop = true;
                return answer;
            }
            answer.text = fixml::userResponse(id, user, market.loggedIn() ? 1 : 2, {});
            return answer;
        default:
            return reject(request, kRejectUnsupported, "Nieobsługiwany typ UserReq");
    }
}

SyncRequests::Answer SyncRequests::handleOrder(Market::Hold& market, const FixmlRequest& request) {
    OrderTerms terms;
    auto account = request.attribute("Acct");
    auto side = parseInteger(request.attribute("Side").value_or(""));
    auto quantity = parseInteger(request.quantity.value_or(""));
    auto type = request.attribute("OrdTyp");
    // Required attributes are checked in the order Acct, Side, Sym, Qty, OrdTyp, and only the
    // first missing one is named. Qty and Sym come from the request's parsed quantity and symbol
    // fields.
    if (!account) return reject(request, kRejectMissingField, missing("Acct"));
    if (!side) return reject(request, kRejectMissingField, missing("Side"));
    if (!request.symbol) return reject(request, kRejectMissingField, missing("Sym"));
    if (!quantity) return reject(request, kRejectMissingField, missing("Qty"));
    if (!type) return reject(request, kRejectMissingField, missing("OrdTyp"));
    if (const char* bad = readPrices(request, terms))
        return reject(request, kRejectOther, std::string("Nieprawidłowa wartość ") + bad);
    terms.account = *account;
    terms.side = static_cast<int>(*side);
    terms.ticker = *request.symbol;
    terms.quantity = *quantity;
    terms.ordType = *type;
    // TmInForce defaults to "0" and ExpireTm to an empty string.
    terms.timeInForce = request.attribute("TmInForce").value_or("0");
    terms.expireTime = request.attribute("ExpireTm").value_or("");
    // An absent or non-numeric ID becomes 0. The trade date defaults to market.today().
    const int clientId = static_cast<int>(parseInteger(request.attribute("ID").value_or("")).value_or(0));
    const int tradeDate =
        static_cast<int>(parseInteger(request.attribute("TrdDt").value_or("")).value_or(market.today()));

    Order order = market.book().place(terms, clientId, tradeDate);
    Answer answer;
    const bool rejected = order.state == OrderState::Rejected;
    // place returns the order whether or not it was rejected; the answer is a Rejected or New
    // report carrying the order's text.
    answer.text = market.report(order, rejected ? ReportType::Rejected : ReportType::New, {}, 0, 0, order.text);
    // With this fault on, activation and its execution reports happen now under the same Hold, and
    // serveOne waits for them to be written before sending the answer.
    if (faults_.reportsBeforeAnswer()) {
        // the application is free to report before it answers: the answer then comes last
        market.reportExecutions(market.book().activate(order.ordId));
        answer.notificationsFirst = true;
        return answer;
    }
    // Otherwise activation waits for the follow-up and finds the order again by ordId.
    answer.after = [this, id = order.ordId] {
        Market::Hold later(market_);
        later.reportExecutions(later.book().activate(id));
    };
    return answer;
}

const Order* SyncRequests::findOrder(Market::Hold& market, const FixmlRequest& request) const {
    const Order* order = nullptr;
    // OrdID2 is tried first. One that matches nothing falls back to OrdID.
    if (auto id2 = request.attribute("OrdID2")) order = market.book().findByID2(*id2);
    if (!order) {
        if (auto id = request.attribute("OrdID")) order = market.book().findByID(*id);
    }
    return order;
}

SyncRequests::Answer SyncRequests::handleCancel(Market::Hold& market, const FixmlRequest& request) {
    // Either ID suffices. The reject message names only OrdID2.
    if (!request.attribute("OrdID2") && !request.attribute("OrdID"))
        return reject(request, kRejectMissingField, missing("OrdID2"));
    const Order* found = findOrder(market, request);
    if (!found) return reject(request, kRejectUnknownId, kUnknownOrder);
    const std::string id = found->ordId;
    return controlAnswer(market, id, market.book().requestCancel(id), ReportType::PendingCancel,
                         &OrderBook::completeCancel);
}

SyncRequests::Answer SyncRequests::handleReplace(Market::Hold& market, const FixmlRequest& request) {
    // Qty, OrdTyp and the prices are checked before the order is looked up, so a bad replace for
    // an unknown order is rejected for the field, not as unknown.
    if (!request.attribute("OrdID") && !request.attribute("OrdID2"))
        return reject(request, kRejectMissingField, missing("OrdID"));
    auto quantity = parseInteger(request.quantity.value_or(""));
    auto type = request.attribute("OrdTyp");
    if (!quantity) return reject(request, kRejectMissingField, missing("Qty"));
    if (!type) return reject(request, kRejectMissingField, missing("OrdTyp"));
    OrderTerms terms;
    if (const char* bad = readPrices(request, terms))
        return reject(request, kRejectOther, std::string("Nieprawidłowa wartość ") + bad);
    // Acct, Sym and Side are optional here; when absent they become empty strings and side 0.
    terms.account = request.attribute("Acct").value_or("");
    terms.ticker = request.symbol.value_or("");
    terms.side = static_cast<int>(parseInteger(request.attribute("Side").value_or("")).value_or(0));
    terms.quantity = *quantity;
    terms.ordType = *type;
    terms.timeInForce = request.attribute("TmInForce").value_or("0");
    terms.expireTime = request.attribute("ExpireTm").value_or("");

    const Order* found = findOrder(market, request);
    if (!found) return reject(request, kRejectUnknownId, kUnknownOrder);
    const std::string id = found->ordId;
    return controlAnswer(market, id, market.book().requestReplace(id, terms), ReportType::PendingReplace,
                         &OrderBook::completeReplace);
}

SyncRequests::Answer SyncRequests::controlAnswer(Market::Hold& market, const std::string& ordId,
                                                 const ControlOutcome& outcome, ReportType pending,
                                                 std::vector<Execution> (OrderBook::*complete)(const std::string&)) {
    Answer answer;
    // A refused control is answered with a Status report carrying the book's text and schedules
    // nothing.
    if (!outcome.accepted) {
        answer.text = market.report(outcome.order, ReportType::Status, {}, 0, 0, outcome.text);
        return answer;
    }
    answer.text = market.report(outcome.order, pending);
    // An accepted one reports the pending state now and later runs complete, completeCancel or
    // completeReplace, for the same ID under a new Hold, reporting the executions it returns.
    answer.after = [this, ordId, complete] {
        Market::Hold later(market_);
        later.reportExecutions((later.book().*complete)(ordId));
    };
    return answer;
}

SyncRequests::Answer SyncRequests::handleStatus(Market::Hold& market, const FixmlRequest& request) {
    if (!request.attribute("OrdID") && !request.attribute("OrdID2"))
        return reject(request, kRejectMissingField, missing("OrdID"));
    const Order* found = findOrder(market, request);
    if (!found) return reject(request, kRejectUnknownId, kUnknownOrder);
    std::optional<int> statusRequestId;
    // The status request ID is passed on only when it parses as an integer.
    if (auto id = parseInteger(request.attribute("StatReqID").value_or(""))) statusRequestId = static_cast<int>(*id);
    Answer answer;
    answer.text = market.report(*found, ReportType::Status, statusRequestId);
    return answer;
}

SyncRequests::Answer SyncRequests::handleSessionRequest(Market::Hold& market, const FixmlRequest& request) {
    // SubReqTyp defaults to "1". Every value except "2" passes true to subscribeSessions.
    const std::string subscription = request.attribute("SubReqTyp").value_or("1");
    market.subscribeSessions(subscription != "2");
    return announcingAnswer(fixml::tradingSessionAnswer(request.attribute("ReqID").value_or(""), subscription));
}

SyncRequests::Answer SyncRequests::handleMarketData(Market::Hold& market, const FixmlRequest& request) {
    auto subscription = request.attribute("SubReqTyp");
    if (!subscription) return reject(request, kRejectMissingField, missing("SubReqTyp"));
    std::vector<std::pair<std::string, std::optional<Amount>>> instruments;
    // With SubReqTyp "2" the answer lists no instruments. Otherwise each non-empty listed ticker
    // is passed to instrumentId and then listed with the book's price for it, if any.
    if (*subscription != "2") {
        for (const std::string& ticker : request.listedSymbols) {
            if (ticker.empty()) continue;
            market.book().instrumentId(ticker);
            instruments.emplace_back(ticker, market.book().price(ticker));
        }
    }
    return announcingAnswer(fixml::marketDataAnswer(request.attribute("ReqID").value_or(""), instruments));
}

SyncRequests::Answer SyncRequests::announcingAnswer(std::string text) {
    Answer answer;
    answer.text = std::move(text);
    // Both session and market-data answers are followed by announceSessions.
    answer.after = [this] {
        Market::Hold later(market_);
        later.announceSessions();
    };
    return answer;
}

SyncRequests::Answer SyncRequests::handleClient(const FixmlRequest& request) {
    Answer answer;
    // The answer is built with false. The same element and attributes built with true are pushed
    // on the notification port later.
    answer.text = fixml::clientMessage(false, request.element, request.attributes);
    answer.after = [this, report = fixml::clientMessage(true, request.element, request.attributes)] {
        Market::Hold later(market_);
        later.push(report);
    };
    return answer;
}

}  // namespace zelvo::tradeapp
