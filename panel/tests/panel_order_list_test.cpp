#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "panel/core/panel_order_list.h"
#include "platform/clock.h"
#include "protocol/command_line.h"
#include "protocol/command_reader.h"
#include "protocol/order_file.h"
#include "protocol/zelvo_order.h"
#include "testsupport/temp_dir.h"

using namespace zelvo;
using protocol::zelvoOrder;
namespace orderBit = protocol::orderBit;

namespace {

constexpr int kToday = 20261214;
constexpr int kYesterday = 20261213;

zelvoOrder fileOrder(const std::string& ordId, int tradeDate, double price = 101.25) {
    protocol::NewOrderFields f{"KGHM", "00-22", 1, 10, 0.0f, 0.0f, tradeDate, 93000, 0};
    zelvoOrder o = protocol::makeNewOrder(f, 2, tradeDate);
    o.price = price;
    o.setText(orderBit::ordId, ordId);
    o.status = protocol::orderStatus::accepted;
    o.present |= orderBit::status;
    return o;
}

void writeOrderFile(int date, int countActions, const std::vector<zelvoOrder>& orders) {
    std::ofstream(test::workDir() / protocol::kOrderFileName, std::ios::binary)
        << protocol::formatOrderFile(date, countActions, orders, {});
}

// What the panel makes of an ORDER line the library sends for `order`.
zelvoOrder orderLine(const zelvoOrder& order) {
    const protocol::CommandLine line = protocol::matchCommandLine(protocol::orderCommandText(order) + " ");
    const protocol::OrderCommandFill fill = protocol::fillFromOrderCommand(line.params);
    EXPECT_TRUE(fill.ok) << line.line;
    return fill.order;
}

// The same, as the panel hears it: framed by the library, read from the channel's UTF-16.
zelvoOrder heardOrderLine(const zelvoOrder& order) {
    protocol::CommandLineReader reader;
    reader.feed(protocol::frameCommandLine(protocol::orderCommandText(order)));
    const std::optional<std::string> text = reader.nextLine();
    EXPECT_TRUE(text);
    const protocol::OrderCommandFill fill =
        protocol::fillFromOrderCommand(protocol::matchCommandLine(text.value_or("")).params);
    EXPECT_TRUE(fill.ok) << text.value_or("");
    return fill.order;
}

std::vector<std::string> ordIds(const panel::PanelOrderList& list) {
    std::vector<std::string> ids;
    for (const zelvoOrder& o : list.orders()) ids.push_back(o.ordId);
    return ids;
}

class PanelOrders : public ::testing::Test {
protected:
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 30, 0}};
    panel::PanelOrderList orders{clock};
};

}  // namespace

TEST_F(PanelOrders, LoadFromFileKeepsTodaysOrders) {
    // Prices this large make the first order line longer than 259 bytes.
    const zelvoOrder wide = [] {
        zelvoOrder o = fileOrder("W1", kToday, 1e140);
        o.stopPrice = 1e140;
        return o;
    }();
    ASSERT_GT(protocol::orderFileLine(wide).size(), 259u);

    struct Case {
        const char* name;
        std::optional<int> headerDate;  // none: no file
        std::vector<zelvoOrder> written;
        std::vector<std::string> expected;
        int expectedCount;
    };
    const std::vector<Case> cases = {
        {"header of today", kToday, {fileOrder("A1", kToday), fileOrder("A2", kToday)}, {"A1", "A2"}, 17},
        {"header of yesterday", kYesterday, {fileOrder("Y1", kYesterday), fileOrder("T1", kToday)}, {"T1"}, 0},
        {"missing file", std::nullopt, {}, {"KEPT"}, 5},
        {"long line", kToday, {wide, fileOrder("L2", kToday)}, {"W1", "L2"}, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(test::workDir() / protocol::kOrderFileName);
        orders.clear();
        orders.takeOrderLine(orderLine(fileOrder("KEPT", kToday)));
        orders.setCountActions(5);
        if (c.headerDate) writeOrderFile(*c.headerDate, 17, c.written);

        const protocol::OrderFileStatus status = orders.loadFromFile();

        EXPECT_EQ(status == protocol::OrderFileStatus::Missing, !c.headerDate);
        EXPECT_EQ(ordIds(orders), c.expected);
        EXPECT_EQ(orders.countActions(), c.expectedCount);
    }
    // the long line's fields after its prices are its own, not a second order's
    EXPECT_EQ(orders.at(0), [&] {
        zelvoOrder panelCopy = wide;
        panelCopy.ordType.clear();
        return panelCopy;
    }());
}

TEST_F(PanelOrders, OrderLineRefillsTheKnownOrderByTheBitsItCarries) {
    writeOrderFile(kToday, 3, {fileOrder("100", kToday)});
    orders.loadFromFile();
    const zelvoOrder before = orders.at(0);

    zelvoOrder report = before;
    report.quantity = 99;  // never taken from an ORDER line
    report.side = 2;
    report.orderTime = 101010;
    report.status = protocol::orderStatus::active;
    report.filled = 4;
    report.price = 99.5;
    report.stopPrice = 98.25;
    report.setText(orderBit::ordId2, "X7");
    report.setText(orderBit::ordType, "G");
    report.validUntil = 153000;
    report.present |= orderBit::filledFromAnswer | orderBit::validUntil;
    const panel::PanelOrderList::Placed placed = orders.takeOrderLine(orderLine(report));

    EXPECT_FALSE(placed.added);
    EXPECT_EQ(placed.index, 0u);
    ASSERT_EQ(orders.count(), 1u);
    const zelvoOrder& stored = orders.at(0);
    EXPECT_EQ(stored.status, protocol::orderStatus::active);
    EXPECT_EQ(stored.filled, 4);
    EXPECT_DOUBLE_EQ(stored.price, 99.5);
    EXPECT_DOUBLE_EQ(stored.stopPrice, 98.25);
    EXPECT_EQ(stored.ordId2, "X7");
    EXPECT_EQ(stored.ordType, "G");
    EXPECT_EQ(stored.validUntil, 153000);
    EXPECT_EQ(stored.quantity, before.quantity);
    EXPECT_EQ(stored.side, before.side);
    EXPECT_EQ(stored.orderTime, before.orderTime);
    EXPECT_EQ(stored.account, before.account);
    EXPECT_TRUE(stored.has(orderBit::filledFromAnswer | orderBit::ordId2 | orderBit::ordType | orderBit::validUntil));
}

TEST(PanelRefill, ClearBitsCopyNothingAndSetBitsCopyEvenEmptyFields) {
    zelvoOrder stored = fileOrder("100", kToday);
    stored.setText(orderBit::instrumentId, "PL0001");
    stored.setText(orderBit::ordId2, "X7");
    stored.filled = 3;
    const zelvoOrder kept = stored;

    zelvoOrder fresh;  // nothing set, every field different
    fresh.ordId = "999";
    fresh.ordId2 = "Z";
    fresh.status = 8;
    fresh.filled = 10;
    fresh.price = 1;
    panel::refill(stored, fresh);
    EXPECT_EQ(stored, kept);

    // an ORDER line never carries instrumentId or tradeDate: with their bits set they are emptied
    fresh.present = orderBit::instrumentId | orderBit::tradeDate | orderBit::quantity | orderBit::side;
    fresh.quantity = 77;
    fresh.side = 2;
    panel::refill(stored, fresh);
    EXPECT_EQ(stored.instrumentId, "");
    EXPECT_EQ(stored.tradeDate, 0);
    EXPECT_EQ(stored.quantity, kept.quantity);
    EXPECT_EQ(stored.side, kept.side);
    EXPECT_EQ(stored.ordId, "100");
}

TEST_F(PanelOrders, OrdersWithoutOrdIdAreFoundByOrdId2OrAdded) {
    zelvoOrder first = fileOrder("", kToday);
    first.setText(orderBit::ordId2, "B1");
    zelvoOrder second = fileOrder("", kToday);
    second.setText(orderBit::ordId2, "B2");
    zelvoOrder bare = fileOrder("", kToday);  // neither ID

    EXPECT_TRUE(orders.takeOrderLine(orderLine(first)).added);
    EXPECT_TRUE(orders.takeOrderLine(orderLine(second)).added);  // not first's row
    EXPECT_TRUE(orders.takeOrderLine(orderLine(bare)).added);
    EXPECT_TRUE(orders.takeOrderLine(orderLine(bare)).added);  // nothing to tell them apart by
    ASSERT_EQ(orders.count(), 4u);
    EXPECT_EQ(orders.at(0).ordId2, "B1");
    EXPECT_EQ(orders.at(1).ordId2, "B2");

    // the second order reported later with both IDs keeps its row and gains its ordId
    second.setText(orderBit::ordId, "200");
    second.status = protocol::orderStatus::executed;
    const panel::PanelOrderList::Placed placed = orders.takeOrderLine(orderLine(second));
    EXPECT_FALSE(placed.added);
    EXPECT_EQ(placed.index, 1u);
    EXPECT_EQ(orders.at(1).ordId, "200");
    EXPECT_EQ(orders.at(1).status, protocol::orderStatus::executed);
    EXPECT_EQ(orders.at(0).ordId, "");
    EXPECT_EQ(orders.at(0).status, protocol::orderStatus::accepted);

    // found by ordId first, even when ordId2 names another row
    zelvoOrder byId = second;
    byId.setText(orderBit::ordId2, "B1");
    EXPECT_EQ(orders.takeOrderLine(orderLine(byId)).index, 1u);
    EXPECT_EQ(orders.count(), 4u);
}

// An ID with a control byte or bytes that are no UTF-8, or ended by a NUL, is one order for the
// panel whether it comes from the file or from the library's report of that file.
TEST_F(PanelOrders, OrdersOfTheFileAreTheOnesTheLibraryReportsOfIt) {
    using namespace std::string_literals;
    const std::string file =
        "3 20261214 2\r\n"
        "24539 2 A\x01" "1 00-22 KGHM 1 12.5000 0.0000 10 0 1 20261214 90000 20261214 \r\n"
        "24539 4 \xff\xfe" "1 00-22 KGHM 1 12.5000 0.0000 10 0 1 20261214 90000 20261214 \r\n"
        "24539 6 N7\0" "00-22 KGHM 1 12.5000 0.0000 10 0 1 20261214 90000 20261214 \r\n"
        "Walory 0\r\n"s;
    std::ofstream(test::workDir() / protocol::kOrderFileName, std::ios::binary) << file;
    orders.loadFromFile();
    ASSERT_EQ(orders.count(), 3u);
    EXPECT_EQ(orders.at(0).ordId, "A\x01" "1");
    EXPECT_EQ(orders.at(2).ordId, "N7");

    // the library's reading of the same file, each order reported by its ORDER line
    const protocol::OrderFileLoad library = protocol::parseOrderFile(file, kToday);
    ASSERT_EQ(library.contents.orders.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const panel::PanelOrderList::Placed placed =
            orders.takeOrderLine(heardOrderLine(library.contents.orders[i]));
        EXPECT_FALSE(placed.added);
        EXPECT_EQ(placed.index, i);
    }
    EXPECT_EQ(orders.count(), 3u);
}
