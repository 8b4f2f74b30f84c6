#pragma once
// The simulated application's market and accounts: one last price per instrument, today's
// orders and two accounts (shares and derivatives). Pure logic: no locks, sockets or clocks;
// the simulator serialises every call and turns the executions it returns into messages.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/tradeapp/amount.h"

namespace zelvo::tradeapp {

// The state codes that execution reports carry in their Stat attribute.
enum class OrderState : char {
    New = '0',
    PartlyFilled = '1',
    Filled = '2',
    Cancelled = '4',
    CancelPending = '6',
    Rejected = '8',
    Archived = 'C',
    ReplacePending = 'E',
};

// What an Order or OrdCxlRplcReq asks for. Order types: "1" market, "K" market (PCR),
// "L" limit, "3" stop, "4" stop limit, "E" peg, "G" peg with its limit in stopPrice.
struct OrderTerms {
    std::string account;
    std::string ticker;
    int side = 0;  // 1 buy, 2 sell
    std::int64_t quantity = 0;
    std::string ordType;
    Amount price = 0;      // limit, 0 none
    Amount stopPrice = 0;  // activation price or peg limit, 0 none
    std::string timeInForce = "0";
    std::string expireTime;  // HH:MM:SS with time in force "t"
};

struct Order {
    int clientId = 0;  // the ID attribute of the Order request
    std::string ordId;
    std::string ordId2;
    OrderTerms terms;
    OrderState state = OrderState::New;
    std::int64_t filled = 0;
    Amount filledValue = 0;  // sum of quantity × price of the fills
    int tradeDate = 0;       // YYYYMMDD
    bool active = false;     // takes part in matching (after its answer went out)
    bool triggered = false;  // stop orders: the activation price was reached
    std::string text;        // why the order was rejected
    std::optional<OrderTerms> pendingReplace;

    std::int64_t leaves() const;
    bool isFinal() const;
    Amount averagePrice() const;
};

enum class ExecKind { New, Fill, Replaced, Cancelled, Rejected, Archived };

// One change of an order worth an execution report: the order as it stands after the change.
struct Execution {
    ExecKind kind = ExecKind::New;
    Order order;
    std::int64_t lastQuantity = 0;
    Amount lastPrice = 0;
};

struct Position {
    std::string ticker;
    std::string instrumentId;
    std::int64_t quantity = 0;
    std::int64_t blocked = 0;
};

struct AccountView {
    std::string number;
    char type = 'M';  // 'M' shares, 'P' derivatives
    Amount cash = 0;
    Amount freeDeposit = 0;
    std::vector<Position> positions;  // by ticker
};

struct BookSettings {
    std::string sharesAccount = "00-22-000001";
    std::string derivativesAccount = "00-55-000001";
    Amount sharesCash = 100000 * kAmountScale;
    Amount derivativesCash = 50000 * kAmountScale;
};

struct ControlOutcome {
    bool accepted = false;
    std::string text;  // why not
    Order order;       // the order as it stands (empty ordId when there is no such order)
};

class OrderBook {
public:
    explicit OrderBook(BookSettings settings = {});

    // Instruments become known when first named (price, order, position, subscription).
    const std::string& instrumentId(const std::string& ticker);
    std::optional<Amount> price(const std::string& ticker) const;
    std::vector<std::string> tickers() const;
    // Sets the last price and offers it to every resting order of the instrument.
    std::vector<Execution> setPrice(const std::string& ticker, Amount price);
    // Most quantity one matching pass fills for the instrument; 0 = no limit.
    void setVolume(const std::string& ticker, std::int64_t volume);

    // A new order: accepted (New, not yet active) or rejected (final, with its text).
    Order place(const OrderTerms& terms, int clientId, int tradeDate);
    // The order goes live: its New report, then whatever fills at the current price.
    std::vector<Execution> activate(const std::string& ordId);

    ControlOutcome requestCancel(const std::string& ordId);
    std::vector<Execution> completeCancel(const std::string& ordId);
    ControlOutcome requestReplace(const std::string& ordId, const OrderTerms& terms);
    std::vector<Execution> completeReplace(const std::string& ordId);

    // Every order still working becomes archived (end of the session).
    std::vector<Execution> archiveWorking();
    // Orders with time in force "t" whose end time (HHMMSS) is at or before `timeOfDay`.
    std::vector<Execution> expire(int timeOfDay);

    const Order* findByID(std::string_view ordId) const;
    const Order* findByID2(std::string_view ordId2) const;
    std::vector<Order> orders() const;

    bool isAccount(std::string_view number) const;
    bool setCash(std::string_view account, Amount cash);
    bool setPosition(std::string_view account, const std::string& ticker, std::int64_t quantity);
    std::vector<AccountView> accounts() const;

private:
    struct Instrument {
        std::string id;
        std::optional<Amount> price;
        std::int64_t volume = 0;
    };
    struct Account {
        std::string number;
        char type = 'M';
        Amount cash = 0;
        std::map<std::string, std::int64_t> positions;
    };

    Order* find(std::string_view ordId);
    Account* account(std::string_view number);
    const Account* account(std::string_view number) const;
    std::string validate(const OrderTerms& terms, const Order* replacing) const;
    std::int64_t blockedQuantity(const Account& acct, const std::string& ticker, const Order* except) const;
    Amount reservedCash(const Account& acct, const Order* except) const;
    std::optional<Amount> costPrice(const OrderTerms& terms) const;
    void fill(Order& order, std::int64_t& budget, std::vector<Execution>& out);

    BookSettings settings_;
    std::map<std::string, Instrument> instruments_;
    std::vector<Order> orders_;
    std::vector<Account> accounts_;
    int nextOrder_ = 1;
};

}  // namespace zelvo::tradeapp
