#include "standins/tradeapp/simulator.h"

#include <cmath>
#include <cstdio>

#include "platform/registry.h"
#include "protocol/fixml_frame.h"
#include "protocol/tradeapp_registry.h"
#include "standins/tradeapp/amount.h"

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

// Callers check the range first (prices up to kMaxPrice, cash up to kMaxCash).
Amount toAmount(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return kMaxCash + 1;
    return static_cast<Amount>(std::llround(value * static_cast<double>(kAmountScale)));
}

std::string missing(const char* name) { return std::string("Brak atrybutu ") + name; }

// The ID a business reject refers to: the first request ID attribute the message has.
std::string requestIdOf(const FixmlRequest& request) {
    for (const char* name : {"ID", "UserReqID", "ReqID", "StatReqID"}) {
        if (auto value = request.attribute(name)) return *value;
    }
    return {};
}

// Px and StopPx, where given, into the terms; the name of the first that is no amount, or nullptr.
const char* readPrices(const FixmlRequest& request, OrderTerms& terms) {
    for (const char* name : {"Px", "StopPx"}) {
        auto text = request.attribute(name);
        if (!text) continue;
        auto value = parseAmount(*text);
        if (!value) return name;
        (std::string_view(name) == "Px" ? terms.price : terms.stopPrice) = *value;
    }
    return nullptr;
}

void garble(std::string& text) {
    for (char& c : text) {
        if (c == '<' || c == '>' || c == '"' || c == '=') c = '?';
    }
}

}  // namespace

TradeAppSimulator::TradeAppSimulator(SimConfig config)
    : config_(std::move(config)),
      clock_(config_.clock ? *config_.clock : platform::systemClock()),
      book_(config_.book) {}

TradeAppSimulator::~TradeAppSimulator() { stop(); }

bool TradeAppSimulator::start() {
    std::lock_guard lock(mutex_);
    if (running_) return true;
    if (stopping_) {
        error_ = "a stopped simulator does not start again";
        return false;
    }
    for (const auto& [ticker, value] : config_.prices) {
        const Amount price = toAmount(value);
        if (ticker.empty() || price <= 0 || price > kMaxPrice) {
            error_ = "price out of range for '" + ticker + "'";
            return false;
        }
        book_.setPrice(ticker, price);
    }
    syncListener_ = platform::TcpListener::listenLoopback(0);
    if (!syncListener_.valid() || !notifications_.listen()) {
        error_ = "cannot listen on 127.0.0.1";
        syncListener_.close();
        return false;
    }
    syncPort_ = syncListener_.port();
    notificationPort_ = notifications_.port();
    if (config_.publishPorts) {
        platform::Registry registry = config_.registryFile.empty() ? platform::Registry()
                                                                   : platform::Registry(config_.registryFile);
        const char* key = protocol::kTradeAppSettingsKey;
        platform::Outcome ok =
            registry.setString(key, protocol::kTradeAppSyncPortValue, std::to_string(syncPort_.load()));
        if (ok) ok = registry.setString(key, protocol::kTradeAppSyncSwitchValue, "1");
        if (ok) ok = registry.setString(key, protocol::kTradeAppAsyncPortValue, std::to_string(notificationPort_.load()));
        if (ok) ok = registry.setString(key, protocol::kTradeAppAsyncSwitchValue, "1");
        if (!ok) {
            error_ = "cannot publish the ports: " + ok.error;
            syncListener_.close();
            return false;
        }
    }
    scheduler_.start();
    if (config_.heartbeatMs > 0) {
        scheduler_.runEvery(std::chrono::milliseconds(config_.heartbeatMs), [this] {
            std::lock_guard guard(mutex_);
            pushLocked(fixml::heartbeat());
        });
    }
    scheduler_.runEvery(std::chrono::milliseconds(1000), [this] {
        std::lock_guard guard(mutex_);
        emitLocked(book_.expire(clock_.localNow().timeNumber()));
    });
    NotificationChannel::Callbacks callbacks;
    callbacks.accepted = [this](std::uint64_t serial) { onNotificationAccepted(serial); };
    callbacks.received = [this](std::string text) {
        monitor(SimPort::Notification, true, text);
        log_.add(SimPort::Notification, std::move(text));
    };
    callbacks.sent = [this](std::string_view text, bool raw) { monitor(SimPort::Notification, false, text, raw); };
    notifications_.start(std::move(callbacks));
    syncThread_ = std::thread([this] { serveSync(); });
    running_ = true;
    return true;
}

void TradeAppSimulator::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!running_ || stopping_) return;  // not started, or another caller is stopping it
        stopping_ = true;
        if (syncClient_) syncClient_->shutdownBoth();
    }
    changed_.notify_all();
    syncListener_.shutdown();
    if (syncThread_.joinable()) syncThread_.join();
    scheduler_.stop();
    notifications_.stop();
    syncListener_.close();
    std::lock_guard lock(mutex_);
    running_ = false;
}

bool TradeAppSimulator::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::string TradeAppSimulator::lastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::uint16_t TradeAppSimulator::syncPort() const { return syncPort_; }
std::uint16_t TradeAppSimulator::notificationPort() const { return notificationPort_; }

// ---------------------------------------------------------------- requests received

std::vector<RecordedRequest> TradeAppSimulator::requests() const { return log_.all(); }
std::size_t TradeAppSimulator::requestCount() const { return log_.size(); }

std::optional<RecordedRequest> TradeAppSimulator::waitForRequest(const RequestLog::Predicate& match,
                                                                 std::chrono::milliseconds timeout,
                                                                 std::size_t fromIndex) const {
    return log_.waitFor(match, timeout, fromIndex);
}

std::optional<RecordedRequest> TradeAppSimulator::waitForRequest(std::string_view contains,
                                                                 std::chrono::milliseconds timeout,
                                                                 std::size_t fromIndex) const {
    std::string needle(contains);
    return log_.waitFor([&needle](const RecordedRequest& r) { return r.text.find(needle) != std::string::npos; },
                        timeout, fromIndex);
}

// ---------------------------------------------------------------- faults

void TradeAppSimulator::delayNextAnswer(std::chrono::milliseconds delay, std::string match) {
    std::lock_guard lock(mutex_);
    faults_.push_back({Fault::Delay, std::move(match), delay});
}

void TradeAppSimulator::dropNextAnswer(std::string match) {
    std::lock_guard lock(mutex_);
    faults_.push_back({Fault::Drop, std::move(match), {}});
}

void TradeAppSimulator::garbleNextAnswer(std::string match) {
    std::lock_guard lock(mutex_);
    faults_.push_back({Fault::Garble, std::move(match), {}});
}

void TradeAppSimulator::holdNextAnswer(std::string match) {
    std::lock_guard lock(mutex_);
    faults_.push_back({Fault::Hold, std::move(match), {}});
}

void TradeAppSimulator::releaseHeldAnswers() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    changed_.notify_all();
}

void TradeAppSimulator::setReportsBeforeAnswer(bool first) {
    std::lock_guard lock(mutex_);
    config_.reportsBeforeAnswer = first;
}

void TradeAppSimulator::setWithoutOrdId(bool without) {
    std::lock_guard lock(mutex_);
    config_.withoutOrdId = without;
}

void TradeAppSimulator::setLoginRefused(bool refused) {
    std::lock_guard lock(mutex_);
    loginRefused_ = refused;
}

void TradeAppSimulator::setAnswerStatusQuestions(bool answer) {
    std::lock_guard lock(mutex_);
    answerStatus_ = answer;
}

std::optional<TradeAppSimulator::PendingFault> TradeAppSimulator::takeFault(const std::string& request) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->match.empty() || request.find(it->match) != std::string::npos) {
            PendingFault fault = *it;
            faults_.erase(it);
            return fault;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- notification port

bool TradeAppSimulator::notificationConnected() const { return notifications_.connected(); }
std::size_t TradeAppSimulator::notificationConnections() const { return notifications_.acceptedCount(); }

bool TradeAppSimulator::waitForNotificationConnection(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (notifications_.acceptedCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void TradeAppSimulator::closeNotificationConnection() { notifications_.closeConnection(); }

void TradeAppSimulator::pushNotification(std::string text) {
    std::lock_guard lock(mutex_);
    pushLocked(std::move(text));
}

void TradeAppSimulator::pushRawBytes(std::string bytes) {
    std::lock_guard lock(mutex_);
    notifications_.pushRaw(std::move(bytes));
}

void TradeAppSimulator::setMarketState(int userStatText) {
    std::lock_guard lock(mutex_);
    config_.marketState = userStatText;
    pushLocked(fixml::userResponse({}, config_.user, 6, std::to_string(userStatText)));
}

void TradeAppSimulator::setLinkDelay(int ms) {
    std::lock_guard lock(mutex_);
    config_.linkDelayMs = ms;
    pushLocked(fixml::applicationReport(++reportSequence_, ms));
}

void TradeAppSimulator::setSessionPhase(const std::string& ticker, std::string phase) {
    if (ticker.empty()) return;
    std::lock_guard lock(mutex_);
    sessionPhases_[ticker] = std::move(phase);
    const std::string& id = book_.instrumentId(ticker);
    if (!sessionsSubscribed_) return;
    sessionsAnnounced_.insert(ticker);
    pushLocked(fixml::tradingSessionStatus(ticker, id, sessionPhases_[ticker]));
}

void TradeAppSimulator::onNotificationAccepted(std::uint64_t connection) {
    std::lock_guard lock(mutex_);
    if (loggedIn_ && welcomedConnection_ != connection) welcomeLocked(connection);
}

// ---------------------------------------------------------------- market and accounts

bool TradeAppSimulator::setPrice(const std::string& ticker, double price) {
    if (ticker.empty() || !std::isfinite(price) || price <= 0 || toAmount(price) > kMaxPrice) return false;
    std::lock_guard lock(mutex_);
    emitLocked(book_.setPrice(ticker, toAmount(price)));
    return true;
}

void TradeAppSimulator::setVolume(const std::string& ticker, std::int64_t volume) {
    if (ticker.empty()) return;
    std::lock_guard lock(mutex_);
    book_.setVolume(ticker, volume);
}

bool TradeAppSimulator::setCash(const std::string& account, double cash) {
    const Amount amount = toAmount(cash);
    if (amount > kMaxCash || amount < -kMaxCash) return false;
    std::lock_guard lock(mutex_);
    if (!book_.setCash(account, amount)) return false;
    pushStatementLocked(false);
    return true;
}

bool TradeAppSimulator::setPosition(const std::string& account, const std::string& ticker, std::int64_t quantity) {
    std::lock_guard lock(mutex_);
    if (!book_.setPosition(account, ticker, quantity)) return false;
    pushStatementLocked(false);
    announceSessionsLocked();
    return true;
}

void TradeAppSimulator::archiveWorkingOrders() {
    std::lock_guard lock(mutex_);
    emitLocked(book_.archiveWorking());
}

std::optional<double> TradeAppSimulator::price(const std::string& ticker) const {
    std::lock_guard lock(mutex_);
    auto value = book_.price(ticker);
    if (!value) return std::nullopt;
    return static_cast<double>(*value) / static_cast<double>(kAmountScale);
}

std::vector<Order> TradeAppSimulator::orders() const {
    std::lock_guard lock(mutex_);
    return book_.orders();
}

std::optional<Order> TradeAppSimulator::order(const std::string& ordId) const {
    std::lock_guard lock(mutex_);
    const Order* found = book_.findByID(ordId);
    if (!found) found = book_.findByID2(ordId);
    if (!found) return std::nullopt;
    return *found;
}

std::vector<AccountView> TradeAppSimulator::accounts() const {
    std::lock_guard lock(mutex_);
    return book_.accounts();
}

bool TradeAppSimulator::loggedIn() const {
    std::lock_guard lock(mutex_);
    return loggedIn_;
}

// ---------------------------------------------------------------- synchronous port

void TradeAppSimulator::serveSync() {
    for (;;) {
        platform::TcpSocket client = syncListener_.accept();
        {
            std::unique_lock lock(mutex_);
            if (stopping_) return;
            if (!client.valid()) {
                changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
                continue;
            }
            syncClient_ = &client;
        }
        serveOne(client);
        std::lock_guard lock(mutex_);
        syncClient_ = nullptr;
    }
}

void TradeAppSimulator::serveOne(platform::TcpSocket& client) {
    client.setRecvTimeoutMs(config_.requestTimeoutMs);
    protocol::FixmlFrameRead frame =
        protocol::readFixmlFrame(client, protocol::FixmlFrameKind::Request, config_.maxRequestBytes);
    if (frame.status != protocol::FixmlReadStatus::Ok) return;
    monitor(SimPort::Sync, true, frame.text);
    log_.add(SimPort::Sync, frame.text);

    std::optional<PendingFault> fault = takeFault(frame.text);
    if (fault && fault->fault == Fault::Drop) return;
    std::uint64_t releasesBefore = 0;
    {
        std::lock_guard lock(mutex_);
        releasesBefore = releases_;
    }
    Answer answer = handle(frame.text);
    if (!answer.drop) {
        if (fault && fault->fault == Fault::Delay) {
            std::unique_lock lock(mutex_);
            if (changed_.wait_for(lock, fault->delay, [this] { return stopping_; })) return;
        }
        if (answer.notificationsFirst) notifications_.waitUntilWritten(std::chrono::milliseconds(5000));
        if (fault && fault->fault == Fault::Hold) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || releases_ != releasesBefore; });
            if (stopping_) return;
        }
        if (fault && fault->fault == Fault::Garble) garble(answer.text);
        if (protocol::writeFixmlFrame(client, answer.text, protocol::FixmlFrameKind::SyncAnswer)) {
            monitor(SimPort::Sync, false, answer.text);
        }
    }
    if (answer.after) {
        // Notifications that follow an answer wait until the client has read it and closed.
        if (!answer.drop) {
            client.setRecvTimeoutMs(1000);
            char byte = 0;
            while (client.recvSome(&byte, 1).size > 0) {
            }
        }
        scheduler_.runAfter(std::chrono::milliseconds(config_.reportDelayMs), std::move(answer.after));
    }
}

TradeAppSimulator::Answer TradeAppSimulator::handle(const std::string& text) {
    FixmlRequest request = parseFixmlRequest(text);
    std::lock_guard lock(mutex_);
    if (!request.wellFormed) return reject(request, kRejectOther, request.problem);
    const std::string& element = request.element;
    if (element == "UserReq") return handleUserRequest(request);
    if (!loggedIn_) return reject(request, kRejectNotAuthorized, kNotLoggedIn);
    if (element == "Order") return handleOrder(request);
    if (element == "OrdCxlReq") return handleCancel(request);
    if (element == "OrdCxlRplcReq") return handleReplace(request);
    if (element == "OrdStatReq") return handleStatus(request);
    if (element == "TrdgSesStatReq") return handleSessionRequest(request);
    if (element == "MktDataReq") return handleMarketData(request);
    return handleClient(request);
}

TradeAppSimulator::Answer TradeAppSimulator::reject(const FixmlRequest& request, int reason, std::string_view text) {
    Answer answer;
    answer.text = fixml::businessReject(request.element, requestIdOf(request), reason, text);
    answer.after = [this, push = answer.text] {
        std::lock_guard lock(mutex_);
        pushLocked(push);
    };
    return answer;
}

TradeAppSimulator::Answer TradeAppSimulator::handleUserRequest(const FixmlRequest& request) {
    auto type = parseInteger(request.attribute("UserReqTyp").value_or(""));
    if (!type) return reject(request, kRejectMissingField, missing("UserReqTyp"));
    const std::string id = request.attribute("UserReqID").value_or("");
    const std::string user = request.attribute("Username").value_or("");
    Answer answer;
    switch (*type) {
        case 1: {
            const std::string password = request.attribute("Password").value_or("");
            if (loginRefused_) {
                answer.text = fixml::userResponse(id, user, 4, "Logowanie odrzucone");
            } else if (user != config_.user) {
                answer.text = fixml::userResponse(id, user, 3, "Nieznany użytkownik");
            } else if (password != config_.password) {
                answer.text = fixml::userResponse(id, user, 4, "Nieprawidłowe hasło");
            } else {
                loggedIn_ = true;
                welcomePending_ = true;
                welcomedConnection_ = 0;
                answer.text = fixml::userResponse(id, user, 1, {});
                // A reader connected before the login gets its statements now; one that connects
                // later gets them when it is accepted (whichever comes first, once).
                answer.after = [this] {
                    std::lock_guard lock(mutex_);
                    std::uint64_t connection = notifications_.currentSerial();
                    if (loggedIn_ && welcomePending_ && connection != 0) welcomeLocked(connection);
                };
            }
            return answer;
        }
        case 2:
            loggedIn_ = false;
            welcomePending_ = false;
            sessionsSubscribed_ = false;
            sessionsAnnounced_.clear();
            answer.text = fixml::userResponse(id, user, 2, {});
            return answer;
        case 4:
            if (!answerStatus_) {
                answer.drop = true;
                return answer;
            }
            answer.text = fixml::userResponse(id, user, loggedIn_ ? 1 : 2, {});
            return answer;
        default:
            return reject(request, kRejectUnsupported, "Nieobsługiwany typ UserReq");
    }
}

TradeAppSimulator::Answer TradeAppSimulator::handleOrder(const FixmlRequest& request) {
    OrderTerms terms;
    auto account = request.attribute("Acct");
    auto side = parseInteger(request.attribute("Side").value_or(""));
    auto quantity = parseInteger(request.quantity.value_or(""));
    auto type = request.attribute("OrdTyp");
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
    terms.timeInForce = request.attribute("TmInForce").value_or("0");
    terms.expireTime = request.attribute("ExpireTm").value_or("");
    const int clientId = static_cast<int>(parseInteger(request.attribute("ID").value_or("")).value_or(0));
    const int tradeDate =
        static_cast<int>(parseInteger(request.attribute("TrdDt").value_or("")).value_or(todayLocked()));

    Order order = book_.place(terms, clientId, tradeDate);
    Answer answer;
    const bool rejected = order.state == OrderState::Rejected;
    answer.text = reportLocked(order, rejected ? ReportType::Rejected : ReportType::New, {}, 0, 0, order.text);
    if (config_.reportsBeforeAnswer) {
        // the application is free to report before it answers: the answer then comes last
        emitLocked(book_.activate(order.ordId));
        answer.notificationsFirst = true;
        return answer;
    }
    answer.after = [this, id = order.ordId] {
        std::lock_guard lock(mutex_);
        emitLocked(book_.activate(id));
    };
    return answer;
}

const Order* TradeAppSimulator::findOrderLocked(const FixmlRequest& request) const {
    const Order* order = nullptr;
    if (auto id2 = request.attribute("OrdID2")) order = book_.findByID2(*id2);
    if (!order) {
        if (auto id = request.attribute("OrdID")) order = book_.findByID(*id);
    }
    return order;
}

TradeAppSimulator::Answer TradeAppSimulator::handleCancel(const FixmlRequest& request) {
    if (!request.attribute("OrdID2") && !request.attribute("OrdID"))
        return reject(request, kRejectMissingField, missing("OrdID2"));
    const Order* found = findOrderLocked(request);
    if (!found) return reject(request, kRejectUnknownId, kUnknownOrder);
    const std::string id = found->ordId;
    return controlAnswerLocked(id, book_.requestCancel(id), ReportType::PendingCancel, &OrderBook::completeCancel);
}

TradeAppSimulator::Answer TradeAppSimulator::handleReplace(const FixmlRequest& request) {
    if (!request.attribute("OrdID") && !request.attribute("OrdID2"))
        return reject(request, kRejectMissingField, missing("OrdID"));
    auto quantity = parseInteger(request.quantity.value_or(""));
    auto type = request.attribute("OrdTyp");
    if (!quantity) return reject(request, kRejectMissingField, missing("Qty"));
    if (!type) return reject(request, kRejectMissingField, missing("OrdTyp"));
    OrderTerms terms;
    if (const char* bad = readPrices(request, terms))
        return reject(request, kRejectOther, std::string("Nieprawidłowa wartość ") + bad);
    terms.account = request.attribute("Acct").value_or("");
    terms.ticker = request.symbol.value_or("");
    terms.side = static_cast<int>(parseInteger(request.attribute("Side").value_or("")).value_or(0));
    terms.quantity = *quantity;
    terms.ordType = *type;
    terms.timeInForce = request.attribute("TmInForce").value_or("0");
    terms.expireTime = request.attribute("ExpireTm").value_or("");

    const Order* found = findOrderLocked(request);
    if (!found) return reject(request, kRejectUnknownId, kUnknownOrder);
    const std::string id = found->ordId;
    return controlAnswerLocked(id, book_.requestReplace(id, terms), ReportType::PendingReplace, &OrderBook::completeReplace);
}

TradeAppSimulator::Answer TradeAppSimulator::controlAnswerLocked(
    const std::string& ordId, const ControlOutcome& outcome, ReportType pending,
    std::vector<Execution> (OrderBook::*complete)(const std::string&)) {
    Answer answer;
    if (!outcome.accepted) {
        answer.text = reportLocked(outcome.order, ReportType::Status, {}, 0, 0, outcome.text);
        return answer;
    }
    answer.text = reportLocked(outcome.order, pending);
    answer.after = [this, ordId, complete] {
        std::lock_guard lock(mutex_);
        emitLocked((book_.*complete)(ordId));
    };
    return answer;
}

TradeAppSimulator::Answer TradeAppSimulator::handleStatus(const FixmlRequest& request) {
    if (!request.attribute("OrdID") && !request.attribute("OrdID2"))
        return reject(request, kRejectMissingField, missing("OrdID"));
    const Order* found = findOrderLocked(request);
    if (!found) return reject(request, kRejectUnknownId, kUnknownOrder);
    std::optional<int> statusRequestId;
    if (auto id = parseInteger(request.attribute("StatReqID").value_or(""))) statusRequestId = static_cast<int>(*id);
    Answer answer;
    answer.text = reportLocked(*found, ReportType::Status, statusRequestId);
    return answer;
}

TradeAppSimulator::Answer TradeAppSimulator::handleSessionRequest(const FixmlRequest& request) {
    const std::string subscription = request.attribute("SubReqTyp").value_or("1");
    sessionsSubscribed_ = subscription != "2";
    sessionsAnnounced_.clear();
    return announcingAnswer(fixml::tradingSessionAnswer(request.attribute("ReqID").value_or(""), subscription));
}

TradeAppSimulator::Answer TradeAppSimulator::handleMarketData(const FixmlRequest& request) {
    auto subscription = request.attribute("SubReqTyp");
    if (!subscription) return reject(request, kRejectMissingField, missing("SubReqTyp"));
    std::vector<std::pair<std::string, std::optional<Amount>>> instruments;
    if (*subscription != "2") {
        for (const std::string& ticker : request.listedSymbols) {
            if (ticker.empty()) continue;
            book_.instrumentId(ticker);
            instruments.emplace_back(ticker, book_.price(ticker));
        }
    }
    return announcingAnswer(fixml::marketDataAnswer(request.attribute("ReqID").value_or(""), instruments));
}

TradeAppSimulator::Answer TradeAppSimulator::announcingAnswer(std::string text) {
    Answer answer;
    answer.text = std::move(text);
    answer.after = [this] {
        std::lock_guard lock(mutex_);
        announceSessionsLocked();
    };
    return answer;
}

TradeAppSimulator::Answer TradeAppSimulator::handleClient(const FixmlRequest& request) {
    Answer answer;
    answer.text = fixml::clientMessage(false, request.element, request.attributes);
    answer.after = [this, report = fixml::clientMessage(true, request.element, request.attributes)] {
        std::lock_guard lock(mutex_);
        pushLocked(report);
    };
    return answer;
}

// ---------------------------------------------------------------- notifications (under mutex_)

void TradeAppSimulator::emitLocked(const std::vector<Execution>& executions) {
    for (const Execution& e : executions) {
        switch (e.kind) {
            case ExecKind::New: pushLocked(reportLocked(e.order, ReportType::New)); break;
            case ExecKind::Fill:
                pushLocked(reportLocked(e.order, ReportType::Trade, {}, e.lastQuantity, e.lastPrice));
                break;
            case ExecKind::Replaced: pushLocked(reportLocked(e.order, ReportType::Replaced)); break;
            case ExecKind::Cancelled: pushLocked(reportLocked(e.order, ReportType::Cancelled)); break;
            case ExecKind::Rejected:
                pushLocked(reportLocked(e.order, ReportType::Rejected, {}, 0, 0, e.order.text));
                break;
            case ExecKind::Archived: pushLocked(reportLocked(e.order, ReportType::Expired)); break;
        }
    }
    if (!executions.empty()) {
        pushStatementLocked(false);
        announceSessionsLocked();
    }
}

void TradeAppSimulator::pushLocked(std::string text) { notifications_.push(std::move(text)); }

void TradeAppSimulator::welcomeLocked(std::uint64_t connection) {
    welcomePending_ = false;
    welcomedConnection_ = connection;
    pushStatementLocked(true);
    pushLocked(fixml::userResponse({}, config_.user, 6, std::to_string(config_.marketState)));
    pushLocked(fixml::applicationReport(++reportSequence_, config_.linkDelayMs));
    announceSessionsLocked();
}

void TradeAppSimulator::pushStatementLocked(bool always) {
    if (!loggedIn_) return;
    std::string text = fixml::statement(book_.accounts());
    if (!always && text == lastStatement_) return;
    lastStatement_ = text;
    pushLocked(std::move(text));
}

void TradeAppSimulator::announceSessionsLocked() {
    if (!sessionsSubscribed_) return;
    for (const std::string& ticker : book_.tickers()) {
        if (!sessionsAnnounced_.insert(ticker).second) continue;
        auto phase = sessionPhases_.find(ticker);
        pushLocked(fixml::tradingSessionStatus(ticker, book_.instrumentId(ticker),
                                               phase == sessionPhases_.end() ? config_.sessionPhase : phase->second));
    }
}

std::string TradeAppSimulator::reportLocked(const Order& order, ReportType type, std::optional<int> statusRequestId,
                                            std::int64_t lastQuantity, Amount lastPrice, std::string rejectText) {
    fixml::ReportDetails details;
    details.type = type;
    details.execId = "E" + std::to_string(++execSequence_);
    details.tradeDate = order.tradeDate;
    details.txnTime = txnTimeLocked();
    if (!order.terms.ticker.empty()) details.instrumentId = book_.instrumentId(order.terms.ticker);
    details.statusRequestId = statusRequestId;
    details.lastQuantity = lastQuantity;
    details.lastPrice = lastPrice;
    details.rejectText = std::move(rejectText);
    details.withoutOrdId = config_.withoutOrdId;
    return fixml::executionReport(order, details);
}

std::string TradeAppSimulator::txnTimeLocked() {
    platform::LocalTime now = clock_.localNow();
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d:%02d:%02d", now.dateNumber(), now.hour, now.minute, now.second);
    return text;
}

int TradeAppSimulator::todayLocked() { return clock_.localNow().dateNumber(); }

void TradeAppSimulator::monitor(SimPort port, bool incoming, std::string_view text, bool raw) const {
    if (config_.monitor) config_.monitor(WireMessage{port, incoming, raw, text});
}

}  // namespace zelvo::tradeapp
