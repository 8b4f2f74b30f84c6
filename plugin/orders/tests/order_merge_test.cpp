// An answer of the trading application merged into a stored order.
#include <gtest/gtest.h>

#include "plugin/orders/order_merge.h"
#include "plugin/testing/sample_order.h"
#include "protocol/zelvo_order.h"

using namespace zelvo;
using namespace zelvo::protocol;

namespace {

// Every field set and present, plus the filled-from-answer bit.
zelvoOrder fullOrder() {
    // Every field is set here, and the test cases measure their changes against these values.
    return test::OrderBuilder{}
        .localId(2)
        .ordId("A1")
        .ordId2("B2")
        .account("00-22-123")
        .ticker("KGHM")
        .instrumentId("PL0001")
        .side(1)
        .price(123.45)
        .stopPrice(0)
        .quantity(10)
        .filled(3)
        .status(4)
        .orderDate(20261214)
        .orderTime(93000)
        .ordType("G")
        .tradeDate(20261214)
        .txnTime("20261214-09:30:05")
        .validUntil(153000);
}

}  // namespace

// The answers are merged one after another into the same stored order, so each step starts from
// the state the previous step left behind. For example, noStatus sees the status 2 that executed
// wrote.
TEST(OrderMerge, Cases) {
    zelvoOrder stored = fullOrder();
    // The stored status is set to 1, so the same answer matches it and the executed answer's 2
    // counts as a change.
    stored.status = 1;

    // The same values: nothing changes, no SND.
    zelvoOrder same;
    // Only fields whose bit is in present are compared. With filledFromAnswer set, the equal
    // filled value is compared too and still causes no change.
    same.present = orderBit::ordId | orderBit::status | orderBit::price | orderBit::filledFromAnswer;
    same.ordId = "A1";
    same.status = 1;
    same.price = stored.price;
    same.filled = stored.filled;
    MergeResult r = merge(stored, same);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.snd);

    // Only the letter case of ordId: copied, not counted as a change.
    zelvoOrder caseOnly;
    // An ordId that differs only in letter case is copied into the stored order but not counted as
    // a change, so the ordId comparison ignores case.
    caseOnly.present = orderBit::ordId;
    caseOnly.ordId = "a1";
    r = merge(stored, caseOnly);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.snd);
    EXPECT_EQ(stored.ordId, "a1");

    // Status 1 -> 2: changed, SND 2.
    zelvoOrder executed;
    // The new status 2 becomes sndCode. filled is taken from the answer because the
    // filledFromAnswer bit is set.
    executed.present = orderBit::status | orderBit::filledFromAnswer;
    executed.status = 2;
    executed.filled = 10;
    r = merge(stored, executed);
    EXPECT_TRUE(r.changed);
    ASSERT_TRUE(r.snd);
    EXPECT_EQ(r.sndCode, 2);
    EXPECT_EQ(stored.status, 2);
    EXPECT_EQ(stored.filled, 10);

    // An answer without a status: never "SND 0".
    zelvoOrder noStatus;
    // ordId2 "C3" differs from the stored "B2", so the merge reports a change. There is no status
    // bit, so there is no SND, and the status 2 from the previous step stays.
    noStatus.present = orderBit::ordId2;
    noStatus.ordId2 = "C3";
    r = merge(stored, noStatus);
    EXPECT_TRUE(r.changed);
    EXPECT_FALSE(r.snd);
    EXPECT_EQ(stored.status, 2);
}

// The fresh answer differs in many fields, yet the stored order ends equal to fullOrder with only
// tradeDate changed. So merge does not take localId, account, ticker, side, quantity, orderDate,
// orderTime, txnTime or validUntil.
TEST(OrderMerge, TakesOnlyTheComparedFields) {
    zelvoOrder stored = fullOrder();
    zelvoOrder fresh = fullOrder();
    fresh.localId = 99;
    fresh.account = "X";
    fresh.ticker = "Y";
    fresh.side = 2;
    fresh.quantity = 1;
    fresh.orderDate = 1;
    fresh.orderTime = 1;
    fresh.txnTime = "20261214-10:00:00";
    fresh.validUntil = 0;
    // Without the filledFromAnswer bit, the answer's filled value of 9 is ignored.
    fresh.present &= ~orderBit::filledFromAnswer;
    fresh.filled = 9;
    fresh.instrumentId = "";  // no token: ours stays
    fresh.tradeDate = 20261215;
    const MergeResult r = merge(stored, fresh);
    EXPECT_TRUE(r.changed);  // tradeDate
    zelvoOrder expected = fullOrder();
    expected.tradeDate = 20261215;
    EXPECT_EQ(stored, expected);

    // The bits of fields that are taken are added to the target's present set. So a default target
    // ends with exactly the price bit, and the merge counts as a change.
    zelvoOrder bare;
    bare.present = orderBit::price;
    bare.price = 100;
    zelvoOrder target;
    EXPECT_TRUE(merge(target, bare).changed);
    EXPECT_EQ(target.present, orderBit::price);
}
