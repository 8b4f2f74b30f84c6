/*
 * Keeps the simulated market's instruments, today's orders and two accounts, and matches working
 * orders against one last price per instrument. An order is placed (validated into New or
 * Rejected) and activated (first report and first match). It may then go through a two-step cancel
 * or replace (request, then complete), and it ends by filling, archiving or expiry. Each
 * reportable change comes back as an Execution that holds a copy of the order after the change.
 * fill() is the only matcher. validate() checks free shares or cash against what the other live
 * orders already block.
 */
#include "standins/tradeapp/order_book.h"

#include <algorithm>
#include <limits>

namespace zelvo::tradeapp {
namespace {

// Budget sentinel meaning no volume cap. fill never decrements it.
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

bool isKnownType(const std::string& t) {
    return t == "1" || t == "K" || t == "L" || t == "3" || t == "4" || t == "E" || t == "G";
}
bool needsLimit(const std::string& t) { return t == "L" || t == "4"; }
// "G" needs a stop price because it carries its peg limit there. Only "3" and "4" wait for a
// trigger, per isStop.
bool needsStop(const std::string& t) { return t == "3" || t == "4" || t == "G"; }
bool isStop(const std::string& t) { return t == "3" || t == "4"; }

// The price an order may not cross, if it has one.
std::optional<Amount> limitOf(const OrderTerms& terms) {
    // Limit and stop limit use price, and "G" uses stopPrice. Market, stop and peg orders have no
    // limit, so a triggered "3" trades at any price.
    if (needsLimit(terms.ordType)) return terms.price;
    if (terms.ordType == "G") return terms.stopPrice;
    return std::nullopt;
}

// "HH:MM:SS" (or "H:MM:SS") as HHMMSS; -1 when it does not read.
int parseClock(const std::string& text) {
    int parts[3] = {0, 0, 0};
    int index = 0;
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Each part is capped at 99 as it is read, so long digit runs cannot overflow.
            // "9:05:07" gives 90507, while "24:00:00", "12:5" and ":1:2:3" give -1.
            parts[index] = parts[index] * 10 + (c - '0');
            digit = true;
            if (parts[index] > 99) return -1;
        } else if (c == ':' && digit && index < 2) {
            ++index;
            digit = false;
        } else {
            return -1;
        }
    }
    if (index != 2 || !digit || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return -1;
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

std::string numbered(char lead, int n) {
    std::string digits = std::to_string(n);
    // Pads to six digits after the lead character: ('1', 42) gives "1000042". Values over 999999
    // keep all their digits.
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return std::string(1, lead) + digits;
}

}  // namespace

// Final orders leave 0, so cancelled, rejected or archived orders block no shares or cash.
std::int64_t Order::leaves() const { return isFinal() ? 0 : terms.quantity - filled; }

bool Order::isFinal() const {
    return state == OrderState::Filled || state == OrderState::Cancelled || state == OrderState::Rejected ||
           state == OrderState::Archived;
}

Amount Order::averagePrice() const {
    if (filled <= 0) return 0;
    // Rounds half up for positive totals: a filledValue of 1005 over 2 filled gives (1005+1)/2 =
    // 503.
    return (filledValue + filled / 2) / filled;
}

OrderBook::OrderBook(BookSettings settings) : settings_(std::move(settings)) {
    // Only the 'M' account has its funds and holdings checked and its cash moved by fills. The 'P'
    // account's cash is only stored.
    accounts_.push_back({settings_.sharesAccount, 'M', settings_.sharesCash, {}});
    accounts_.push_back({settings_.derivativesAccount, 'P', settings_.derivativesCash, {}});
}

const std::string& OrderBook::instrumentId(const std::string& ticker) {
    auto [it, added] = instruments_.try_emplace(ticker);
    if (added) {
        std::string digits = std::to_string(instruments_.size());
        // The id takes the map size after insertion, zero-padded to seven digits, so the third
        // ticker ever named gets "PLSIM0000003". Ids follow the order in which tickers are first
        // named, not alphabetical order.
        it->second.id = "PLSIM" + std::string(7 - std::min<std::size_t>(7, digits.size()), '0') + digits;
    }
    return it->second.id;
}

std::optional<Amount> OrderBook::price(const std::string& ticker) const {
    auto it = instruments_.find(ticker);
    if (it == instruments_.end()) return std::nullopt;
    return it->second.price;
}

std::vector<std::string> OrderBook::tickers() const {
    std::vector<std::string> out;
    for (const auto& [ticker, instrument] : instruments_) out.push_back(ticker);
    return out;
}

std::vector<Execution> OrderBook::setPrice(const std::string& ticker, Amount price) {
    // Called first so that a new ticker gets its id before operator[] below would create an entry
    // without one.
    instrumentId(ticker);
    Instrument& instrument = instruments_[ticker];
    instrument.price = price;
    // One budget is shared by every order of the ticker, in placement order. With volume 100 and
    // two matching buys of 80, the fills are 80 and then 20.
    std::int64_t budget = instrument.volume > 0 ? instrument.volume : kNoLimit;
    std::vector<Execution> out;
    for (Order& order : orders_) {
        if (order.terms.ticker == ticker && order.active && !order.isFinal()) fill(order, budget, out);
    }
    return out;
}

void OrderBook::setVolume(const std::string& ticker, std::int64_t volume) {
    instrumentId(ticker);
    // Negative volumes clamp to 0, which means no cap.
    instruments_[ticker].volume = std::max<std::int64_t>(0, volume);
}

Order OrderBook::place(const OrderTerms& terms, int clientId, int tradeDate) {
    Order order;
    order.clientId = clientId;
    // Both ids come from one counter, so "1000001" pairs with "2000001". Rejected orders use up a
    // number as well.
    order.ordId = numbered('1', nextOrder_);
    order.ordId2 = numbered('2', nextOrder_);
    ++nextOrder_;
    order.terms = terms;
    order.tradeDate = tradeDate;
    if (!terms.ticker.empty()) instrumentId(terms.ticker);
    // With no order being replaced, every live order's blocked shares and reserved cash count. An
    // empty text means the order is accepted.
    order.text = validate(terms, nullptr);
    order.state = order.text.empty() ? OrderState::New : OrderState::Rejected;
    // Stored even when rejected, so lookups and orders() list it. A rejected order is final and
    // never matches.
    orders_.push_back(order);
    return order;
}

std::vector<Execution> OrderBook::activate(const std::string& ordId) {
    std::vector<Execution> out;
    Order* order = find(ordId);
    // Activation happens once, and a second call returns nothing. The order's first report always
    // precedes its fills in out.
    if (!order || order->active) return out;
    order->active = true;
    out.push_back({order->state == OrderState::Rejected ? ExecKind::Rejected : ExecKind::New, *order, 0, 0});
    if (order->isFinal()) return out;
    const Instrument& instrument = instruments_[order->terms.ticker];
    std::int64_t budget = instrument.volume > 0 ? instrument.volume : kNoLimit;
    fill(*order, budget, out);
    return out;
}

// Only marks the order CancelPending, which still counts as working, so setPrice can fill it
// before completeCancel. An unknown id leaves outcome.order with an empty ordId. A ReplacePending
// order can still be cancelled.
ControlOutcome OrderBook::requestCancel(const std::string& ordId) {
    ControlOutcome outcome;
    Order* order = find(ordId);
    if (!order) {
        outcome.text = "Nieznane zlecenie";
        return outcome;
    }
    if (order->isFinal() || order->state == OrderState::CancelPending) {
        outcome.text = order->isFinal() ? "Zlecenie nie jest aktywne" : "Anulowanie zlecenia już trwa";
        outcome.order = *order;
        return outcome;
    }
    order->state = OrderState::CancelPending;
    outcome.accepted = true;
    outcome.order = *order;
    return outcome;
}

std::vector<Execution> OrderBook::completeCancel(const std::string& ordId) {
    std::vector<Execution> out;
    Order* order = find(ordId);
    // A cancel overtaken by a full fill finds the state Filled and produces nothing. Any pending
    // change is dropped with the cancel.
    if (!order || order->state != OrderState::CancelPending) return out;
    order->state = OrderState::Cancelled;
    order->pendingReplace.reset();
    out.push_back({ExecKind::Cancelled, *order, 0, 0});
    return out;
}

ControlOutcome OrderBook::requestReplace(const std::string& ordId, const OrderTerms& terms) {
    ControlOutcome outcome;
    Order* order = find(ordId);
    if (!order) {
        outcome.text = "Nieznane zlecenie";
        return outcome;
    }
    outcome.order = *order;
    if (order->isFinal() || order->state == OrderState::CancelPending ||
        order->state == OrderState::ReplacePending) {
        outcome.text = order->isFinal() ? "Zlecenie nie jest aktywne" : "Zlecenie w trakcie zmiany";
        return outcome;
    }
    OrderTerms next = terms;
    // Account, ticker and side come from the order, so the request may leave them empty or 0. Any
    // non-empty value that differs is refused.
    next.account = order->terms.account;
    next.ticker = order->terms.ticker;
    next.side = order->terms.side;
    if ((!terms.account.empty() && terms.account != order->terms.account) ||
        (!terms.ticker.empty() && terms.ticker != order->terms.ticker) ||
        (terms.side != 0 && terms.side != order->terms.side)) {
        outcome.text = "Niezgodne dane zlecenia";
        return outcome;
    }
    // Quantity is the total, not the remainder. An order of 100 with 30 filled may go down to 30,
    // which completeReplace then marks Filled.
    if (next.quantity < order->filled) {
        outcome.text = "Ilość mniejsza od wykonanej";
        return outcome;
    }
    // validate leaves this order out of blocked shares and reserved cash and covers only quantity
    // minus filled, so the order is not counted against itself.
    outcome.text = validate(next, order);
    if (!outcome.text.empty()) return outcome;
    // The new terms wait here, and the order keeps trading on its old terms until completeReplace.
    order->pendingReplace = next;
    order->state = OrderState::ReplacePending;
    outcome.accepted = true;
    outcome.order = *order;
    return outcome;
}

std::vector<Execution> OrderBook::completeReplace(const std::string& ordId) {
    std::vector<Execution> out;
    Order* order = find(ordId);
    if (!order || order->isFinal() || !order->pendingReplace) return out;
    // A changed type or stop price clears triggered, so the new stop waits for its own activation.
    // A changed limit alone keeps the trigger.
    const bool typeChanged = order->pendingReplace->ordType != order->terms.ordType ||
                             order->pendingReplace->stopPrice != order->terms.stopPrice;
    order->terms = *order->pendingReplace;
    order->pendingReplace.reset();
    if (typeChanged) order->triggered = false;
    // Fills made while the change was pending can reach the new quantity, and then the order
    // completes as Filled.
    if (order->filled >= order->terms.quantity) {
        order->state = OrderState::Filled;
    } else if (order->state != OrderState::CancelPending) {
        // a cancel accepted while the change was pending still comes: the order waits for it
        order->state = order->filled > 0 ? OrderState::PartlyFilled : OrderState::New;
    }
    out.push_back({ExecKind::Replaced, *order, 0, 0});
    // The new terms are matched at once against the current price, with a fresh volume budget.
    if (order->active && !order->isFinal()) {
        const Instrument& instrument = instruments_[order->terms.ticker];
        std::int64_t budget = instrument.volume > 0 ? instrument.volume : kNoLimit;
        fill(*order, budget, out);
    }
    return out;
}

std::vector<Execution> OrderBook::archiveWorking() {
    std::vector<Execution> out;
    for (Order& order : orders_) {
        if (order.isFinal()) continue;
        // Archived is final, so these orders stop blocking shares and cash.
        order.state = OrderState::Archived;
        order.pendingReplace.reset();
        out.push_back({ExecKind::Archived, order, 0, 0});
    }
    return out;
}

std::vector<Execution> OrderBook::expire(int timeOfDay) {
    std::vector<Execution> out;
    for (Order& order : orders_) {
        if (order.isFinal() || order.terms.timeInForce != "t") continue;
        int end = parseClock(order.terms.expireTime);
        // End times that do not parse leave the order working. An end equal to timeOfDay expires:
        // 153000 at 153000.
        if (end < 0 || end > timeOfDay) continue;
        order.state = OrderState::Archived;
        order.pendingReplace.reset();
        out.push_back({ExecKind::Archived, order, 0, 0});
    }
    return out;
}

const Order* OrderBook::findByID(std::string_view ordId) const {
    for (const Order& order : orders_)
        if (!ordId.empty() && order.ordId == ordId) return &order;
    return nullptr;
}

const Order* OrderBook::findByID2(std::string_view ordId2) const {
    for (const Order& order : orders_)
        if (!ordId2.empty() && order.ordId2 == ordId2) return &order;
    return nullptr;
}

std::vector<Order> OrderBook::orders() const { return orders_; }

bool OrderBook::isAccount(std::string_view number) const { return account(number) != nullptr; }

bool OrderBook::setCash(std::string_view number, Amount cash) {
    Account* acct = account(number);
    if (!acct) return false;
    acct->cash = cash;
    return true;
}

bool OrderBook::setPosition(std::string_view number, const std::string& ticker, std::int64_t quantity) {
    Account* acct = account(number);
    if (!acct || ticker.empty()) return false;
    instrumentId(ticker);
    acct->positions[ticker] = quantity;
    return true;
}

std::vector<AccountView> OrderBook::accounts() const {
    std::vector<AccountView> out;
    for (const Account& acct : accounts_) {
        AccountView view;
        view.number = acct.number;
        view.type = acct.type;
        view.cash = acct.cash;
        // Cash less the cost of the remaining quantity on live buys. For 'P' accounts reservedCash
        // is 0, so this equals cash.
        view.freeDeposit = acct.cash - reservedCash(acct, nullptr);
        std::map<std::string, Position> positions;
        for (const auto& [ticker, quantity] : acct.positions) {
            positions[ticker].quantity = quantity;
        }
        if (acct.type == 'M') {
            for (const Order& order : orders_) {
                if (order.terms.account == acct.number && order.terms.side == 2 && !order.isFinal())
                    positions[order.terms.ticker].blocked += order.leaves();
            }
        }
        for (auto& [ticker, position] : positions) {
            // A ticker is listed when either its holding or its blocked quantity is non-zero.
            // Blocked shares are counted only on 'M' accounts.
            if (position.quantity == 0 && position.blocked == 0) continue;
            position.ticker = ticker;
            auto it = instruments_.find(ticker);
            if (it != instruments_.end()) position.instrumentId = it->second.id;
            view.positions.push_back(position);
        }
        out.push_back(std::move(view));
    }
    return out;
}

Order* OrderBook::find(std::string_view ordId) {
    for (Order& order : orders_)
        if (!ordId.empty() && order.ordId == ordId) return &order;
    return nullptr;
}

OrderBook::Account* OrderBook::account(std::string_view number) {
    for (Account& acct : accounts_)
        if (acct.number == number) return &acct;
    return nullptr;
}

const OrderBook::Account* OrderBook::account(std::string_view number) const {
    for (const Account& acct : accounts_)
        if (acct.number == number) return &acct;
    return nullptr;
}

std::string OrderBook::validate(const OrderTerms& terms, const Order* replacing) const {
    const Account* acct = account(terms.account);
    // Checks run in a fixed order and the first failure's text is returned, with empty meaning
    // valid. A 'P' account stops after the format checks.
    if (!acct) return "Nieznany rachunek";
    if (terms.ticker.empty()) return "Brak symbolu instrumentu";
    if (terms.side != 1 && terms.side != 2) return "Nieprawidłowa strona zlecenia";
    if (terms.quantity <= 0 || terms.quantity > kMaxQuantity) return "Nieprawidłowa ilość";
    if (terms.price < 0 || terms.price > kMaxPrice || terms.stopPrice < 0 || terms.stopPrice > kMaxPrice)
        return "Nieprawidłowa cena";
    if (!isKnownType(terms.ordType)) return "Nieznany typ zlecenia";
    if (needsLimit(terms.ordType) && terms.price <= 0) return "Brak limitu ceny";
    if (needsStop(terms.ordType) && terms.stopPrice <= 0) return "Brak limitu aktywacji";
    if (terms.timeInForce == "t" && parseClock(terms.expireTime) < 0) return "Nieprawidłowy czas ważności";
    if (acct->type != 'M') return {};
    // Only the unfilled part needs cover: replacing 100 with 150 after 40 are filled checks 110.
    const std::int64_t wanted = terms.quantity - (replacing ? replacing->filled : 0);
    if (terms.side == 2) {
        auto it = acct->positions.find(terms.ticker);
        std::int64_t held = it == acct->positions.end() ? 0 : it->second;
        // With 500 held and 300 left on other live sells, at most 200 more may be offered.
        if (wanted > held - blockedQuantity(*acct, terms.ticker, replacing)) return "Brak wystarczającej liczby walorów";
    } else if (auto px = costPrice(terms)) {
        if (amountTimes(wanted, *px) > acct->cash - reservedCash(*acct, replacing)) return "Brak wystarczających środków";
    }
    return {};
}

std::int64_t OrderBook::blockedQuantity(const Account& acct, const std::string& ticker, const Order* except) const {
    std::int64_t blocked = 0;
    for (const Order& order : orders_) {
        // except matches by address, which is how the order under replacement is left out.
        if (&order == except || order.isFinal() || order.terms.side != 2) continue;
        if (order.terms.account == acct.number && order.terms.ticker == ticker) blocked += order.leaves();
    }
    return blocked;
}

Amount OrderBook::reservedCash(const Account& acct, const Order* except) const {
    if (acct.type != 'M') return 0;
    Amount reserved = 0;
    for (const Order& order : orders_) {
        if (&order == except || order.isFinal() || order.terms.side != 1) continue;
        if (order.terms.account != acct.number) continue;
        if (auto px = costPrice(order.terms)) reserved += amountTimes(order.leaves(), *px);
    }
    return reserved;
}

std::optional<Amount> OrderBook::costPrice(const OrderTerms& terms) const {
    // Prefers the order's own limit, then the last price, then stopPrice (for example, a "3" stop
    // before any price is known).
    if (auto limit = limitOf(terms)) return *limit;
    if (auto last = price(terms.ticker)) return *last;
    if (terms.stopPrice > 0) return terms.stopPrice;
    return std::nullopt;
}

void OrderBook::fill(Order& order, std::int64_t& budget, std::vector<Execution>& out) {
    auto px = price(order.terms.ticker);
    // budget is passed by reference so that every order matched in one call draws from the same
    // cap.
    if (!px || budget <= 0) return;
    const bool buy = order.terms.side == 1;
    if (isStop(order.terms.ordType) && !order.triggered) {
        // A buy stop triggers when the price reaches stopPrice or higher, and a sell stop at
        // stopPrice or lower. Once triggered, it stays triggered even if the price moves back.
        if (buy ? *px < order.terms.stopPrice : *px > order.terms.stopPrice) return;
        order.triggered = true;
    }
    if (auto limit = limitOf(order.terms)) {
        // A buy trades only at or below its limit, and a sell only at or above it.
        if (buy ? *px > *limit : *px < *limit) return;
    }
    // Every fill executes at the last price, not at the order's limit.
    std::int64_t quantity = std::min(order.leaves(), budget);
    if (quantity <= 0) return;
    if (budget != kNoLimit) budget -= quantity;
    order.filled += quantity;
    order.filledValue += amountTimes(quantity, *px);
    // A partial fill keeps CancelPending or ReplacePending. A full fill ends either one as Filled
    // and drops any pending change.
    if (order.filled >= order.terms.quantity) {
        order.state = OrderState::Filled;
        order.pendingReplace.reset();
    } else if (order.state == OrderState::New) {
        order.state = OrderState::PartlyFilled;
    }
    Account* acct = account(order.terms.account);
    if (acct) {
        // Positions move on both account types and may go negative. Cash moves only on 'M'
        // accounts.
        acct->positions[order.terms.ticker] += buy ? quantity : -quantity;
        if (acct->type == 'M') acct->cash += buy ? -amountTimes(quantity, *px) : amountTimes(quantity, *px);
    }
    out.push_back({ExecKind::Fill, order, quantity, *px});
}

}  // namespace zelvo::tradeapp
