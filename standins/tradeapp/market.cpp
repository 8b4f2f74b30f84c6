/*
 * Keeps the simulated market's state behind a single mutex: the order book, the login, the session
 * subscription and the counters for report ids. Calls that change the book collect the executions
 * it returns and pass them to emitLocked. That turns them into execution reports and then, once
 * per batch, a statement and any session states not yet announced, all pushed to the notification
 * channel. Hold lets a request handler take the same lock and do several of these steps as one
 * unit. After a login, the welcome is sent to a reader once per connection: a statement, the
 * market state, a link report and the session states.
 */
#include "standins/tradeapp/market.h"

#include <cmath>
#include <cstdio>

#include "standins/tradeapp/fault_controls.h"

namespace zelvo::tradeapp {
namespace {

using fixml::ReportType;

// Callers check the range first (prices up to kMaxPrice, cash up to kMaxCash).
Amount toAmount(double value) {
    // A value that is not finite or whose magnitude exceeds 1e15 maps to kMaxCash + 1, which
    // setCash's range check rejects. llround rounds to the nearest unit, with halves away from
    // zero.
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return kMaxCash + 1;
    return static_cast<Amount>(std::llround(value * static_cast<double>(kAmountScale)));
}

}  // namespace

Market::Market(const SimConfig& config, platform::Clock& clock, NotificationChannel& notifications,
               const FaultControls& faults)
    : user_(config.user),
      defaultPhase_(config.sessionPhase),
      startPrices_(config.prices),
      clock_(clock),
      notifications_(notifications),
      faults_(faults),
      book_(config.book),
      marketState_(config.marketState),
      linkDelayMs_(config.linkDelayMs) {}

// ---------------------------------------------------------------- prices, accounts and orders

bool Market::setPrice(const std::string& ticker, double price) {
    // The range is checked before the lock is taken. Whatever executions the book returns for the
    // new price are reported at once.
    if (ticker.empty() || !std::isfinite(price) || price <= 0 || toAmount(price) > kMaxPrice) return false;
    std::lock_guard lock(mutex_);
    emitLocked(book_.setPrice(ticker, toAmount(price)));
    return true;
}

void Market::setVolume(const std::string& ticker, std::int64_t volume) {
    if (ticker.empty()) return;
    std::lock_guard lock(mutex_);
    // A volume change pushes nothing.
    book_.setVolume(ticker, volume);
}

bool Market::setCash(const std::string& account, double cash) {
    const Amount amount = toAmount(cash);
    if (amount > kMaxCash || amount < -kMaxCash) return false;
    std::lock_guard lock(mutex_);
    // The book can refuse the account. Otherwise the statement is pushed only when logged in and
    // only if it changed.
    if (!book_.setCash(account, amount)) return false;
    pushStatementLocked(false);
    return true;
}

bool Market::setPosition(const std::string& account, const std::string& ticker, std::int64_t quantity) {
    std::lock_guard lock(mutex_);
    if (!book_.setPosition(account, ticker, quantity)) return false;
    pushStatementLocked(false);
    // A new position can bring in a ticker, so any ticker not yet announced gets its session
    // state.
    announceSessionsLocked();
    return true;
}

void Market::archiveWorkingOrders() {
    std::lock_guard lock(mutex_);
    emitLocked(book_.archiveWorking());
}

std::optional<double> Market::price(const std::string& ticker) const {
    std::lock_guard lock(mutex_);
    auto value = book_.price(ticker);
    if (!value) return std::nullopt;
    return static_cast<double>(*value) / static_cast<double>(kAmountScale);
}

std::vector<Order> Market::orders() const {
    std::lock_guard lock(mutex_);
    return book_.orders();
}

std::optional<Order> Market::order(const std::string& ordId) const {
    std::lock_guard lock(mutex_);
    const Order* found = book_.findByID(ordId);
    // The lookup tries OrdID first and then OrdID2, so either id finds the order.
    if (!found) found = book_.findByID2(ordId);
    if (!found) return std::nullopt;
    return *found;
}

std::vector<AccountView> Market::accounts() const {
    std::lock_guard lock(mutex_);
    return book_.accounts();
}

bool Market::loggedIn() const {
    std::lock_guard lock(mutex_);
    return loggedIn_;
}

// ---------------------------------------------------------------- pushed on the notification port

void Market::pushNotification(std::string text) {
    std::lock_guard lock(mutex_);
    pushLocked(std::move(text));
}

void Market::setMarketState(int userStatText) {
    std::lock_guard lock(mutex_);
    marketState_ = userStatText;
    // The state is pushed immediately whether or not anyone is logged in, and it is also stored
    // for the next welcome.
    pushLocked(fixml::userResponse({}, user_, 6, std::to_string(userStatText)));
}

void Market::setLinkDelay(int ms) {
    std::lock_guard lock(mutex_);
    linkDelayMs_ = ms;
    // The sequence is incremented before use, so the first ApplRptID is 1. Welcomes draw from the
    // same counter.
    pushLocked(fixml::applicationReport(++reportSequence_, ms));
}

void Market::setSessionPhase(const std::string& ticker, std::string phase) {
    if (ticker.empty()) return;
    std::lock_guard lock(mutex_);
    // The phase is stored even without a subscription, so later announcements use it. With a
    // subscription it is pushed at once and marked as announced, so announceSessionsLocked does
    // not send it again.
    sessionPhases_[ticker] = std::move(phase);
    const std::string& id = book_.instrumentId(ticker);
    if (!sessionsSubscribed_) return;
    sessionsAnnounced_.insert(ticker);
    pushLocked(fixml::tradingSessionStatus(ticker, id, sessionPhases_[ticker]));
}

// ---------------------------------------------------------------- the stand-in's own course

bool Market::setStartPrices(std::string& error) {
    std::lock_guard lock(mutex_);
    // Start prices go straight into the book without emitting executions. The first bad entry
    // stops the loop, leaving the earlier ones set.
    for (const auto& [ticker, value] : startPrices_) {
        const Amount price = toAmount(value);
        if (ticker.empty() || price <= 0 || price > kMaxPrice) {
            error = "price out of range for '" + ticker + "'";
            return false;
        }
        book_.setPrice(ticker, price);
    }
    return true;
}

void Market::heartbeat() {
    std::lock_guard lock(mutex_);
    pushLocked(fixml::heartbeat());
}

void Market::expireOrders() {
    std::lock_guard lock(mutex_);
    // Orders are expired against the local clock's time number, and each archived order is
    // reported as Expired.
    emitLocked(book_.expire(clock_.localNow().timeNumber()));
}

void Market::readerAccepted(std::uint64_t connection) {
    std::lock_guard lock(mutex_);
    // A connection is welcomed only after login and only if it is not the one already welcomed, so
    // a reconnection with a new serial gets the statements again.
    if (loggedIn_ && welcomedConnection_ != connection) welcomeLocked(connection);
}

// ---------------------------------------------------------------- under the request handler's hold

void Market::Hold::logIn() {
    market_.loggedIn_ = true;
    market_.welcomePending_ = true;
    // Resetting the serial to 0 lets whichever reader comes next be welcomed.
    market_.welcomedConnection_ = 0;
}

void Market::Hold::logOut() {
    market_.loggedIn_ = false;
    market_.welcomePending_ = false;
    market_.sessionsSubscribed_ = false;
    // Clearing the announced set makes the next subscription announce every ticker again.
    market_.sessionsAnnounced_.clear();
}

void Market::Hold::welcomeReader() {
    // A reader connected before the login gets its statements now; one that connects later gets
    // them when it is accepted (whichever comes first, once).
    std::uint64_t connection = market_.notifications_.currentSerial();
    // A serial of 0 is treated as no reader, and the welcome then waits for readerAccepted.
    if (market_.loggedIn_ && market_.welcomePending_ && connection != 0) market_.welcomeLocked(connection);
}

void Market::Hold::subscribeSessions(bool subscribed) {
    market_.sessionsSubscribed_ = subscribed;
    market_.sessionsAnnounced_.clear();
}

// ---------------------------------------------------------------- notifications (under mutex_)

void Market::emitLocked(const std::vector<Execution>& executions) {
    // Each execution becomes one report. Archived orders are reported as Expired, and rejections
    // carry the order's text.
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
    // The statement and the session states are sent once per batch, after all the reports, and not
    // for an empty batch.
    if (!executions.empty()) {
        pushStatementLocked(false);
        announceSessionsLocked();
    }
}

void Market::pushLocked(std::string text) { notifications_.push(std::move(text)); }

void Market::welcomeLocked(std::uint64_t connection) {
    // The welcome order is a forced statement, then UserStat 6 with the stored market state, then
    // a link report, then the session states.
    welcomePending_ = false;
    welcomedConnection_ = connection;
    pushStatementLocked(true);
    pushLocked(fixml::userResponse({}, user_, 6, std::to_string(marketState_)));
    pushLocked(fixml::applicationReport(++reportSequence_, linkDelayMs_));
    announceSessionsLocked();
}

void Market::pushStatementLocked(bool always) {
    if (!loggedIn_) return;
    std::string text = fixml::statement(book_.accounts());
    // Deduplication uses the last text sent. For example, setting cash to the value it already has
    // yields the same statement and pushes nothing, but a welcome always sends it.
    if (!always && text == lastStatement_) return;
    lastStatement_ = text;
    pushLocked(std::move(text));
}

void Market::announceSessionsLocked() {
    if (!sessionsSubscribed_) return;
    for (const std::string& ticker : book_.tickers()) {
        // If insert reports the ticker as already present, it was announced before and is skipped.
        // A ticker without its own phase uses the configured default.
        if (!sessionsAnnounced_.insert(ticker).second) continue;
        auto phase = sessionPhases_.find(ticker);
        pushLocked(fixml::tradingSessionStatus(ticker, book_.instrumentId(ticker),
                                               phase == sessionPhases_.end() ? defaultPhase_ : phase->second));
    }
}

std::string Market::reportLocked(const Order& order, ReportType type, std::optional<int> statusRequestId,
                                 std::int64_t lastQuantity, Amount lastPrice, std::string rejectText) {
    fixml::ReportDetails details;
    details.type = type;
    // Exec ids run E1, E2 and so on from one counter shared by every report, including status
    // answers.
    details.execId = "E" + std::to_string(++execSequence_);
    details.tradeDate = order.tradeDate;
    details.txnTime = txnTimeLocked();
    if (!order.terms.ticker.empty()) details.instrumentId = book_.instrumentId(order.terms.ticker);
    details.statusRequestId = statusRequestId;
    details.lastQuantity = lastQuantity;
    details.lastPrice = lastPrice;
    details.rejectText = std::move(rejectText);
    // The fault is read for each report, so switching it on or off affects only reports built
    // afterwards.
    details.withoutOrdId = faults_.withoutOrdId();
    return fixml::executionReport(order, details);
}

std::string Market::txnTimeLocked() {
    platform::LocalTime now = clock_.localNow();
    char text[32];
    // The time is formatted as the date number, a dash, then the hour, minute and second, each
    // zero-padded to two digits.
    std::snprintf(text, sizeof text, "%d-%02d:%02d:%02d", now.dateNumber(), now.hour, now.minute, now.second);
    return text;
}

int Market::todayLocked() { return clock_.localNow().dateNumber(); }

}  // namespace zelvo::tradeapp
