// The road of one order: a formula's order goes through the library to the trading application,
// its answer comes back into the order book, the order file and the panel, and the execution
// reports that follow reach all three.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "plugin/plugin.h"
#include "scenarios/tests/scenario_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::scenario {
namespace {

using ::testing::HasSubstr;
namespace status = protocol::orderStatus;

TEST(OrderRoad, LimitBuyIsPlacedReportedSavedAndThenFilled) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));

    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    EXPECT_EQ(s.host.number("kivGetError()"), 0);

    // one Order on the synchronous port, carrying what the formula asked for on the account
    // chosen for a share
    const auto orders = requestsOf(*s.app, "<Order ");
    ASSERT_EQ(orders.size(), 1u);
    for (const char* part : {R"(Acct="00-22-000001")", R"(Side="1")", R"(OrdTyp="L")", R"(Px="150.0000")",
                             R"(<Instrmt Sym="KGHM"/>)", R"(<OrdQty Qty="10"/>)"})
        EXPECT_THAT(orders[0], HasSubstr(part));

    // the panel: the order's report line, its ORDER line as accepted, the sound of the change and
    // today's operation count
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] BUY  KGHM Ilość=10 ID=" + id)));
    ASSERT_TRUE(s.panel.waitForLine(orderLine(id, [](const protocol::zelvoOrder& o) {
        return o.status == status::accepted && o.ticker == "KGHM" && o.side == 1 && o.quantity == 10 &&
               o.price == 150.0 && o.filled == 0;
    })));
    EXPECT_TRUE(s.panel.waitForLine("SND 1"));
    EXPECT_TRUE(s.panel.waitForLine("ACTIONS 1"));

    // the order file: the order, today's count, and the instrument's last order in its block
    {
        const auto file = orderFile();
        ASSERT_EQ(file.status, protocol::OrderFileStatus::Read);
        ASSERT_EQ(file.contents.orders.size(), 1u);
        const protocol::zelvoOrder& saved = file.contents.orders[0];
        EXPECT_EQ(saved.ordId, id);
        EXPECT_EQ(saved.account, kSharesAccount);
        EXPECT_EQ(saved.ticker, "KGHM");
        EXPECT_EQ(saved.side, 1);
        EXPECT_EQ(saved.quantity, 10);
        EXPECT_EQ(saved.price, 150.0);
        EXPECT_EQ(saved.status, status::accepted);
        EXPECT_EQ(saved.tradeDate, today());
        EXPECT_EQ(file.contents.countActions, 1);
        ASSERT_FALSE(file.contents.tickers.empty());
        EXPECT_EQ(file.contents.tickers[0].ticker, "KGHM");
        EXPECT_EQ(file.contents.tickers[0].side, 1);
        EXPECT_EQ(file.contents.tickers[0].date, today());
    }
    EXPECT_EQ(s.host.number("kivGetStat(" + quoted(id) + ")"), status::accepted);

    // the market comes down to the limit: the execution report fills the order everywhere
    ASSERT_TRUE(s.app->market().setPrice("KGHM", 150.0));
    ASSERT_TRUE(s.panel.waitForLine(orderLine(id, [](const protocol::zelvoOrder& o) {
        return o.status == status::executed && o.filled == 10;
    })));
    EXPECT_TRUE(s.panel.waitForLine("SND 2"));
    EXPECT_EQ(s.host.number("kivGetStat(" + quoted(id) + ")"), status::executed);
    EXPECT_TRUE(waitUntil([] {
        const auto file = orderFile();
        return file.contents.orders.size() == 1 && file.contents.orders[0].status == status::executed &&
               file.contents.orders[0].filled == 10;
    }));
    EXPECT_TRUE(waitUntil([&] { return s.host.number(R"(kivPositions("KGHM"))") == 10; }));

    // the panel saw the changes in the order they happened
    const auto reports = s.panel.orderReports(id);
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().status, status::accepted);
    EXPECT_EQ(reports.back().status, status::executed);
    EXPECT_EQ(requestsOf(*s.app, "<Order ").size(), 1u);
    EXPECT_EQ(s.host.faults(), 0);
}

TEST(OrderRoad, TheFormulaModifiesAndCancelsItsOrder) {
    Scenario s({{"KGHM", 155.0}});
    s.start(chartOf("KGHM"));
    const std::string id = s.host.text(R"(kivBuy("KGHM", "", 10, 150))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");

    // the modification goes out as OrdCxlRplcReq of the same order with the new terms
    EXPECT_EQ(s.host.text("kivModify(" + quoted(id) + ", 1, 12, 152)"), id);
    const auto replaces = requestsOf(*s.app, "<OrdCxlRplcReq ");
    ASSERT_EQ(replaces.size(), 1u);
    for (const std::string& part : {"OrdID=" + quoted(id), std::string(R"(Px="152.0000")"),
                                   std::string(R"(<OrdQty Qty="12"/>)")})
        EXPECT_THAT(replaces[0], HasSubstr(part));
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] MOD  KGHM Ilość=12 ID=" + id)));
    ASSERT_TRUE(waitUntil([&] {
        const auto order = s.app->market().order(id);
        return order && order->terms.quantity == 12 && !order->pendingReplace;
    }));

    // the cancel goes out as OrdCxlReq naming the order's second ID; the order ends cancelled
    EXPECT_EQ(s.host.number("kivCancel(" + quoted(id) + ")"), 0);
    const auto cancels = requestsOf(*s.app, "<OrdCxlReq ");
    ASSERT_EQ(cancels.size(), 1u);
    const auto simOrder = s.app->market().order(id);
    ASSERT_TRUE(simOrder);
    EXPECT_THAT(cancels[0], HasSubstr("OrdID2=" + quoted(simOrder->ordId2)));
    EXPECT_TRUE(s.panel.waitForLine(ordReport("] CANCEL ID=" + id)));
    ASSERT_TRUE(s.panel.waitForLine(
        orderLine(id, [](const protocol::zelvoOrder& o) { return o.status == status::cancelled; })));
    EXPECT_TRUE(waitUntil([&] { return s.host.number("kivGetStat(" + quoted(id) + ")") == status::cancelled; }));
    EXPECT_TRUE(waitUntil([] {
        const auto file = orderFile();
        return file.contents.orders.size() == 1 && file.contents.orders[0].status == status::cancelled &&
               file.contents.orders[0].quantity == 12;
    }));
    // an order, a modification and a cancel: three operations today
    EXPECT_TRUE(waitUntil([] { return orderFile().contents.countActions == 3; }));
    EXPECT_EQ(s.host.faults(), 0);
}

TEST(OrderRoad, MarketSellOnTheDerivativesAccountFillsAtOnce) {
    // the prefix list makes FW20 contracts trade on the derivatives account
    std::ofstream(test::workDir() / "ListaDerywatow.txt", std::ios::binary) << "FW20\r\n";
    Scenario s({{"KGHM", 155.0}, {"FW20M26", 2400.0}});
    s.start(chartOf("FW20M26"));

    const std::string id = s.host.text(R"(kivSell("", "", 2, 0))");
    ASSERT_FALSE(id.empty()) << "kivGetError() = " << s.host.number("kivGetError()");
    const auto orders = requestsOf(*s.app, "<Order ");
    ASSERT_EQ(orders.size(), 1u);
    for (const char* part : {R"(Acct="00-55-000001")", R"(Side="2")", R"(OrdTyp="1")", R"(<Instrmt Sym="FW20M26"/>)"})
        EXPECT_THAT(orders[0], HasSubstr(part));
    EXPECT_THAT(orders[0], ::testing::Not(HasSubstr("Px=")));

    EXPECT_TRUE(s.panel.waitForLine(ordReport("] SELL FW20M26 Ilość=2 ID=" + id)));
    ASSERT_TRUE(s.panel.waitForLine(
        orderLine(id, [](const protocol::zelvoOrder& o) { return o.status == status::executed && o.filled == 2; })));
    EXPECT_TRUE(waitUntil([&] { return s.host.number(R"(kivPositions("FW20M26"))") == -2; }));
    EXPECT_EQ(s.host.number("kivGetStat(" + quoted(id) + ")"), status::executed);
    EXPECT_EQ(s.host.faults(), 0);
}

}  // namespace
}  // namespace zelvo::scenario
