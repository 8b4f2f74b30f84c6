/*
 * Drives OrderBook directly through its whole order life. Orders are placed and then activated,
 * price changes fill resting orders, and volume limits split fills. Cash and positions are checked
 * as cover, cancel and replace run as request-then-complete pairs, stop orders wait, and timed and
 * working orders are expired and archived. The fixture builds KGHM terms on the shares account and
 * reads accounts back into a cache that the returned pointers and references point into.
 */
#include "standins/tradeapp/order_book.h"

#include <gtest/gtest.h>

namespace zelvo::tradeapp {
namespace {

// Rounds half away from zero to the nearest Amount unit, so px(120.5) equals exactly 120.5 *
// kAmountScale and matches the book's own arithmetic.
constexpr Amount px(double value) { return static_cast<Amount>(value * kAmountScale + (value >= 0 ? 0.5 : -0.5)); }

class OrderBookTest : public ::testing::Test {
protected:
    OrderTerms terms(int side, std::int64_t qty, std::string type, double limit = 0, double stop = 0,
                     std::string account = "00-22-000001") {
        OrderTerms t;
        t.account = std::move(account);
        t.ticker = "KGHM";
        t.side = side;
        t.quantity = qty;
        t.ordType = std::move(type);
        t.price = px(limit);
        t.stopPrice = px(stop);
        return t;
    }
    // Places and activates; returns the executions of the activation.
    std::vector<Execution> enter(const OrderTerms& t, std::string* ordId = nullptr) {
        // place only checks and registers the order; its executions come from activate.
        Order o = book.place(t, 2, 20261214);
        if (ordId) *ordId = o.ordId;
        return book.activate(o.ordId);
    }
    const Position* position(const std::string& account, const std::string& ticker) {
        // The returned pointer points into accountsCache and is invalidated by the next call to
        // position or account.
        accountsCache = book.accounts();
        for (const auto& a : accountsCache)
            if (a.number == account)
                for (const auto& p : a.positions)
                    if (p.ticker == ticker) return &p;
        return nullptr;
    }
    const AccountView& account(const std::string& number) {
        accountsCache = book.accounts();
        for (const auto& a : accountsCache)
            if (a.number == number) return a;
        throw std::runtime_error("no account");
    }

    OrderBook book;
    std::vector<AccountView> accountsCache;
};

TEST_F(OrderBookTest, MarketOrderFillsAtOnceAtThePriceAndMovesCashAndPosition) {
    book.setPrice("KGHM", px(120.5));
    std::string id;
    auto ex = enter(terms(1, 10, "1"), &id);
    ASSERT_EQ(ex.size(), 2u);
    EXPECT_EQ(ex[0].kind, ExecKind::New);
    EXPECT_EQ(ex[0].order.state, OrderState::New);
    EXPECT_EQ(ex[1].kind, ExecKind::Fill);
    EXPECT_EQ(ex[1].order.state, OrderState::Filled);
    EXPECT_EQ(ex[1].lastQuantity, 10);
    EXPECT_EQ(ex[1].lastPrice, px(120.5));
    EXPECT_EQ(ex[1].order.averagePrice(), px(120.5));
    // The shares account starts with 100000, and the buy of 10 at 120.5 takes 1205 of it.
    EXPECT_EQ(account("00-22-000001").cash, px(100000 - 1205));
    ASSERT_NE(position("00-22-000001", "KGHM"), nullptr);
    EXPECT_EQ(position("00-22-000001", "KGHM")->quantity, 10);
}

TEST_F(OrderBookTest, MarketOrderWithoutAPriceWaitsForTheFirstPrice) {
    std::string id;
    auto ex = enter(terms(1, 10, "1"), &id);
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(book.findByID(id)->state, OrderState::New);
    // The waiting market order fills on the first price the book is given.
    ex = book.setPrice("KGHM", px(50));
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].order.state, OrderState::Filled);
}

TEST_F(OrderBookTest, LimitOrderFillsOnlyWhenThePriceReachesItsLimit) {
    struct Case {
        int side;
        double limit;
        double start;
        double miss;  // a price that must not fill
        double hit;   // a price that must fill
    };
    const Case cases[] = {
        {1, 100.0, 101.0, 100.01, 100.0},  // buy: price <= limit
        {1, 100.0, 105.0, 102.0, 99.5},
        {2, 100.0, 99.0, 99.99, 100.0},  // sell: price >= limit
        {2, 100.0, 95.0, 98.0, 100.5},
    };
    for (const Case& c : cases) {
        OrderBook fresh;
        // The book is reset for each case so earlier orders and prices cannot fill or block the
        // next case.
        book = fresh;
        // Shares are given so that the sell cases pass the cover check.
        book.setPosition("00-22-000001", "KGHM", 100);
        book.setPrice("KGHM", px(c.start));
        std::string id;
        auto ex = enter(terms(c.side, 5, "L", c.limit), &id);
        // At the start price the limit is not yet reached, so activation yields only the New
        // report.
        ASSERT_EQ(ex.size(), 1u) << "side " << c.side << " start " << c.start;
        EXPECT_TRUE(book.setPrice("KGHM", px(c.miss)).empty()) << "side " << c.side << " miss " << c.miss;
        ex = book.setPrice("KGHM", px(c.hit));
        ASSERT_EQ(ex.size(), 1u) << "side " << c.side << " hit " << c.hit;
        EXPECT_EQ(ex[0].lastPrice, px(c.hit));
        EXPECT_EQ(ex[0].order.state, OrderState::Filled);
    }
}

TEST_F(OrderBookTest, VolumeSplitsFillsIntoPartlyFilledReports) {
    book.setPrice("KGHM", px(10));
    // Each price change fills at most 30, so the order of 70 fills as 30 at 10, then 30 at 11,
    // then 10 at 12.
    book.setVolume("KGHM", 30);
    std::string id;
    auto ex = enter(terms(1, 70, "1"), &id);
    ASSERT_EQ(ex.size(), 2u);
    EXPECT_EQ(ex[1].order.state, OrderState::PartlyFilled);
    EXPECT_EQ(ex[1].order.filled, 30);
    EXPECT_EQ(ex[1].order.leaves(), 40);
    ex = book.setPrice("KGHM", px(11));
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].order.filled, 60);
    EXPECT_EQ(ex[0].order.state, OrderState::PartlyFilled);
    ex = book.setPrice("KGHM", px(12));
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].order.state, OrderState::Filled);
    EXPECT_EQ(ex[0].lastQuantity, 10);
    // The total value is (300+330+120) * kAmountScale over 70 units. Adding 35, half of 70, makes
    // the integer division round to nearest: 7500000/70 = 107142.86 becomes 107143.
    EXPECT_EQ(ex[0].order.averagePrice(), (30 * px(10) + 30 * px(11) + 10 * px(12) + 35) / 70);
}

TEST_F(OrderBookTest, RejectsWhatTheAccountCannotCover) {
    book.setPrice("KGHM", px(100));
    // No KGHM position exists yet, so even a sell of 1 is refused.
    Order sell = book.place(terms(2, 1, "1"), 2, 20261214);
    EXPECT_EQ(sell.state, OrderState::Rejected);
    EXPECT_EQ(sell.text, "Brak wystarczającej liczby walorów");
    EXPECT_FALSE(sell.ordId.empty());

    Order buy = book.place(terms(1, 1001, "1"), 4, 20261214);  // 100100 > 100000
    EXPECT_EQ(buy.state, OrderState::Rejected);
    EXPECT_EQ(buy.text, "Brak wystarczających środków");

    // Shares already offered by a resting sell are blocked for the next one.
    book.setPosition("00-22-000001", "KGHM", 10);
    std::string resting;
    // The resting sell blocks 8 of the 10 shares, leaving 2 free: a further 3 is refused and 2 is
    // accepted.
    enter(terms(2, 8, "L", 200), &resting);
    EXPECT_EQ(position("00-22-000001", "KGHM")->blocked, 8);
    EXPECT_EQ(book.place(terms(2, 3, "L", 200), 6, 20261214).state, OrderState::Rejected);
    EXPECT_EQ(book.place(terms(2, 2, "L", 200), 8, 20261214).state, OrderState::New);

    // The derivatives account may go short.
    Order shortSell = book.place(terms(2, 3, "1", 0, 0, "00-55-000001"), 10, 20261214);
    EXPECT_EQ(shortSell.state, OrderState::New);
    book.activate(shortSell.ordId);
    EXPECT_EQ(position("00-55-000001", "KGHM")->quantity, -3);
}

TEST_F(OrderBookTest, RejectsInvalidTerms) {
    struct Case {
        OrderTerms t;
        const char* text;
    };
    OrderTerms base = terms(1, 1, "L", 10);
    // Each case changes one field of a valid limit buy, so the expected text belongs to that field
    // alone.
    std::vector<Case> cases;
    {
        auto t = base;
        t.account = "99-99";
        cases.push_back({t, "Nieznany rachunek"});
    }
    {
        auto t = base;
        t.side = 3;
        cases.push_back({t, "Nieprawidłowa strona zlecenia"});
    }
    {
        auto t = base;
        t.quantity = 0;
        cases.push_back({t, "Nieprawidłowa ilość"});
    }
    {
        auto t = base;
        t.quantity = kMaxQuantity + 1;
        cases.push_back({t, "Nieprawidłowa ilość"});
    }
    {
        auto t = base;
        t.price = kMaxPrice + 1;
        cases.push_back({t, "Nieprawidłowa cena"});
    }
    {
        auto t = base;
        t.ordType = "Q";
        cases.push_back({t, "Nieznany typ zlecenia"});
    }
    {
        auto t = base;
        t.price = 0;
        cases.push_back({t, "Brak limitu ceny"});
    }
    {
        auto t = base;
        t.ordType = "3";
        cases.push_back({t, "Brak limitu aktywacji"});
    }
    {
        auto t = base;
        t.timeInForce = "t";
        t.expireTime = "25:00:00";
        cases.push_back({t, "Nieprawidłowy czas ważności"});
    }
    // Even a refused order gets an id, and activating it reports exactly one Rejected execution.
    for (const Case& c : cases) {
        Order o = book.place(c.t, 2, 20261214);
        EXPECT_EQ(o.state, OrderState::Rejected) << c.text;
        EXPECT_EQ(o.text, c.text);
        auto ex = book.activate(o.ordId);
        ASSERT_EQ(ex.size(), 1u);
        EXPECT_EQ(ex[0].kind, ExecKind::Rejected);
    }
}

TEST_F(OrderBookTest, CancelIsPendingUntilCompletedAndRefusedOnceFinal) {
    book.setPrice("KGHM", px(100));
    std::string id;
    enter(terms(1, 5, "L", 90), &id);
    // Cancelling takes two steps: the request only marks the order pending, and completeCancel
    // ends it.
    ControlOutcome c = book.requestCancel(id);
    ASSERT_TRUE(c.accepted);
    EXPECT_EQ(c.order.state, OrderState::CancelPending);
    auto ex = book.completeCancel(id);
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].order.state, OrderState::Cancelled);
    EXPECT_TRUE(book.setPrice("KGHM", px(80)).empty());  // a cancelled order never fills
    c = book.requestCancel(id);
    EXPECT_FALSE(c.accepted);
    EXPECT_EQ(c.text, "Zlecenie nie jest aktywne");
    EXPECT_EQ(c.order.state, OrderState::Cancelled);
    EXPECT_FALSE(book.requestCancel("nope").accepted);
}

TEST_F(OrderBookTest, ReplaceChangesTheLimitAndMayFillAtOnce) {
    book.setPrice("KGHM", px(100));
    std::string id;
    enter(terms(1, 5, "L", 90), &id);
    OrderTerms next = terms(1, 5, "L", 100);
    // Raising the limit to 100 meets the current price, so completing the replace reports Replaced
    // and then a Fill.
    ControlOutcome r = book.requestReplace(id, next);
    ASSERT_TRUE(r.accepted) << r.text;
    EXPECT_EQ(r.order.state, OrderState::ReplacePending);
    auto ex = book.completeReplace(id);
    ASSERT_EQ(ex.size(), 2u);
    EXPECT_EQ(ex[0].kind, ExecKind::Replaced);
    EXPECT_EQ(ex[0].order.terms.price, px(100));
    EXPECT_EQ(ex[1].kind, ExecKind::Fill);
    EXPECT_EQ(ex[1].order.state, OrderState::Filled);
}

TEST_F(OrderBookTest, ACancelAcceptedWhileAChangeIsPendingIsNotLostWhenTheChangeCompletes) {
    book.setPrice("KGHM", px(100));
    std::string id;
    enter(terms(1, 5, "L", 90), &id);
    // The new limit of 91 stays below 100, so there is no fill. Completing the replace applies
    // quantity 8 but keeps the accepted cancel pending.
    ASSERT_TRUE(book.requestReplace(id, terms(1, 8, "L", 91)).accepted);
    ASSERT_TRUE(book.requestCancel(id).accepted);
    auto ex = book.completeReplace(id);
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].kind, ExecKind::Replaced);
    EXPECT_EQ(ex[0].order.terms.quantity, 8);
    EXPECT_EQ(ex[0].order.state, OrderState::CancelPending);
    ex = book.completeCancel(id);
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].order.state, OrderState::Cancelled);
}

TEST_F(OrderBookTest, ReplaceRefusesAQuantityBelowWhatIsFilled) {
    book.setPrice("KGHM", px(10));
    // With volume 4, the market order fills 4 of 10, so replacing it with 3 would fall below what
    // is done.
    book.setVolume("KGHM", 4);
    std::string id;
    enter(terms(1, 10, "1"), &id);
    ControlOutcome r = book.requestReplace(id, terms(1, 3, "1"));
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.text, "Ilość mniejsza od wykonanej");
    EXPECT_EQ(r.order.state, OrderState::PartlyFilled);
}

TEST_F(OrderBookTest, StopOrderWaitsForItsActivationPrice) {
    book.setPrice("KGHM", px(100));
    std::string id;
    // A stop buy at 105: 104 leaves it waiting, and 106 triggers it, filling at the market price
    // of 106.
    auto ex = enter(terms(1, 1, "3", 0, 105), &id);
    EXPECT_EQ(ex.size(), 1u);
    EXPECT_TRUE(book.setPrice("KGHM", px(104)).empty());
    ex = book.setPrice("KGHM", px(106));
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].lastPrice, px(106));
}

TEST_F(OrderBookTest, TimedOrdersExpireAndTheEndOfSessionArchivesTheRest) {
    book.setPrice("KGHM", px(100));
    OrderTerms timed = terms(1, 1, "L", 50);
    timed.timeInForce = "t";
    timed.expireTime = "15:30:00";
    std::string timedId, dayId;
    enter(timed, &timedId);
    enter(terms(1, 1, "L", 50), &dayId);
    // expire takes the time as HHMMSS: 152959 is one second before the 15:30:00 expiry, so nothing
    // expires yet.
    EXPECT_TRUE(book.expire(152959).empty());
    auto ex = book.expire(153000);
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].order.ordId, timedId);
    EXPECT_EQ(ex[0].order.state, OrderState::Archived);
    // Only the day order is still working, and a second archive finds nothing left.
    ex = book.archiveWorking();
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].order.ordId, dayId);
    EXPECT_TRUE(book.archiveWorking().empty());
}

TEST_F(OrderBookTest, FreeDepositOfTheSharesAccountLeavesOutRestingBuys) {
    book.setPrice("KGHM", px(100));
    enter(terms(1, 10, "L", 90));
    const AccountView& shares = account("00-22-000001");
    EXPECT_EQ(shares.cash, px(100000));
    // The resting buy of 10 at limit 90 reserves 900 of the free deposit while cash itself is
    // unchanged.
    EXPECT_EQ(shares.freeDeposit, px(100000 - 900));
}

TEST_F(OrderBookTest, OrderIdsAreDistinctAndShort) {
    Order a = book.place(terms(1, 1, "L", 1), 2, 20261214);
    Order b = book.place(terms(1, 1, "L", 1), 4, 20261214);
    EXPECT_NE(a.ordId, b.ordId);
    EXPECT_NE(a.ordId, a.ordId2);
    // Both ids must fit in 11 characters, and findByID2 maps the second id back to the order.
    EXPECT_LE(a.ordId.size(), 11u);
    EXPECT_LE(a.ordId2.size(), 11u);
    EXPECT_EQ(book.findByID2(b.ordId2)->ordId, b.ordId);
}

}  // namespace
}  // namespace zelvo::tradeapp
