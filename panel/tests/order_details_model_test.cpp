// The order-details grid: labels, and the values of an order as the user reads them.
#include <gtest/gtest.h>

#include <QLocale>

#include <functional>
#include <string>

#include "panel/core/order_details_model.h"
#include "protocol/zelvo_order.h"

using namespace zelvo;
using panel::OrderDetailsModel;
using protocol::zelvoOrder;

namespace {

// Indexes into values() and labels(), in the grid's row order that the twelve-entry columns of
// AnOrdersValuesInTheUsersLocale show.
enum Row { Ticker, OrdId, Side, Quantity, Filled, Price, StopPrice, Date, Time, Status, Validity, Peg };

// The Polish locale set before each test gives the decimal comma seen in "120,5". TearDown puts
// the C locale back so later tests in the same process do not inherit it.
class OrderInfoFill : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The base order that every case starts from. validUntil and ordType are left at their
    // defaults, and those defaults must read "Cały dzień" and "Nie" in the full column below.
    static zelvoOrder order() {
        zelvoOrder o;
        o.ticker = "KGHM";
        o.ordId = "1000001";
        o.side = 1;
        o.quantity = 10;
        o.filled = 4;
        o.price = 120.5;
        o.stopPrice = 0;
        o.orderDate = 20261214;
        o.orderTime = 93000;
        o.status = 4;
        return o;
    }
};

// Worked through the base order: price 120.5 becomes "120,5", orderDate 20261214 becomes
// "2026-12-14", and orderTime 93000 becomes "9:30:00". The labels do not depend on the order,
// apart from the PEG case tested below.
TEST_F(OrderInfoFill, AnOrdersValuesInTheUsersLocale) {
    OrderDetailsModel model;
    const zelvoOrder o = order();
    model.fill(&o);
    EXPECT_EQ(model.values(), (OrderDetailsModel::Column{"KGHM", "1000001", "BUY", "10", "4", "120,5", "0",
                                                      "2026-12-14", "9:30:00", "Aktywne", "Cały dzień", "Nie"}));
    EXPECT_EQ(model.labels(),
              (OrderDetailsModel::Column{"Nazwa papieru", "Identyfikator zlecenia", "BUY/SELL", "Ilość",
                                      "Zrealizowana ilość", "Limit", "Lim. akt.", "Data", "Godzina", "Status",
                                      "Ważność", "Zlecenie PEG"}));
}

// Each case changes one field of a fresh base order and fills a new model, so the other rows keep
// their base values and only the named row is checked.
TEST_F(OrderInfoFill, EachFieldsTextTable) {
    struct Case {
        std::function<void(zelvoOrder&)> set;
        Row row;
        const char* value;
    };
    // Validity pads no seconds: validUntil 93000 gives "Do 9:30:0", while the Time row shows the
    // same number as "9:30:00". Negative validUntil values pick fixed texts instead.
    const Case cases[] = {
        {[](zelvoOrder& o) { o.side = 2; }, Side, "SELL"},
        {[](zelvoOrder& o) { o.side = 0; }, Side, "SELL"},
        {[](zelvoOrder& o) { o.price = -1; }, Price, "-1"},
        {[](zelvoOrder& o) { o.price = 12345678.25; }, Price, "12345678,25"},  // no group separator
        {[](zelvoOrder& o) { o.stopPrice = 99.75; }, StopPrice, "99,75"},
        // hyphens before the 7th and the 5th character, at the end of a shorter text
        {[](zelvoOrder& o) { o.orderDate = 0; }, Date, "0--"},
        {[](zelvoOrder& o) { o.orderDate = 12345; }, Date, "1234-5-"},
        // colons before the last two and the last five characters, in front of a shorter text
        {[](zelvoOrder& o) { o.orderTime = 0; }, Time, "0"},
        {[](zelvoOrder& o) { o.orderTime = -5; }, Time, "0"},
        {[](zelvoOrder& o) { o.orderTime = 153005; }, Time, "15:30:05"},
        {[](zelvoOrder& o) { o.orderTime = 5; }, Time, "::5"},
        {[](zelvoOrder& o) { o.status = 0; }, Status, ""},
        {[](zelvoOrder& o) { o.status = 1; }, Status, "Przyjęte do realizacji"},
        {[](zelvoOrder& o) { o.status = 1024; }, Status, "Nieznany"},
        {[](zelvoOrder& o) { o.status = 2048; }, Status, "Błędna data"},
        {[](zelvoOrder& o) { o.status = 3; }, Status, ""},
        {[](zelvoOrder& o) { o.validUntil = 93000; }, Validity, "Do 9:30:0"},
        {[](zelvoOrder& o) { o.validUntil = 153045; }, Validity, "Do 15:30:45"},
        {[](zelvoOrder& o) { o.validUntil = -1; }, Validity, "Na najbliższy fixing"},
        {[](zelvoOrder& o) { o.validUntil = -2; }, Validity, "Cały dzień"},
        {[](zelvoOrder& o) { o.ordType = "E"; }, Peg, "Tak"},
        {[](zelvoOrder& o) { o.ordType = "G"; }, Peg, "Tak, z limitem"},
        {[](zelvoOrder& o) { o.ordType = "L"; }, Peg, "Nie"},
    };
    // The row number in the failure message tells which case failed, since several cases share a
    // row.
    for (const Case& c : cases) {
        zelvoOrder o = order();
        c.set(o);
        OrderDetailsModel model;
        model.fill(&o);
        EXPECT_EQ(model.values()[c.row], c.value) << "row " << c.row;
    }
}

// ordType "G" renames the StopPrice label to "Limit PEG". fill(nullptr) rewrites the labels to the
// plain ones but leaves every value from the last order in place.
TEST_F(OrderInfoFill, APegOrderNamesItsLimitRowAndNoOrderKeepsTheValues) {
    OrderDetailsModel model;
    zelvoOrder peg = order();
    peg.ordType = "G";
    peg.stopPrice = 15.2;
    model.fill(&peg);
    EXPECT_EQ(model.labels()[StopPrice], "Limit PEG");
    EXPECT_EQ(model.values()[StopPrice], "15,2");

    // without an order the labels are written again and the values stay
    model.fill(nullptr);
    EXPECT_EQ(model.labels()[StopPrice], "Lim. akt.");
    EXPECT_EQ(model.values()[Ticker], "KGHM");
    EXPECT_EQ(model.values()[StopPrice], "15,2");
}

}  // namespace
