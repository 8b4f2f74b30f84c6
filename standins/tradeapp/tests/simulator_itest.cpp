/*
 * Integration tests that start the trading-application simulator on loopback ports and drive it
 * the way the library does: each request travels on its own synchronous connection, and pushes are
 * read from the notification port by a NotificationReader. The fixture's login keeps the library's
 * order of steps, answer first and then the notification connection, and consumes the pushes up to
 * the link report, so later next calls start after them. Tests steer the simulator through
 * market() for prices, positions and sessions, and through faults() for held, dropped, delayed or
 * garbled answers. They check what it recorded through requests and waitForRequest.
 */
#include "standins/tradeapp/simulator.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "platform/clock.h"
#include "platform/registry.h"
#include "protocol/fixml_frame.h"
#include "protocol/tradeapp_registry.h"
#include "standins/tradeapp/tests/sim_client.h"

namespace zelvo::tradeapp {
namespace {

using namespace test;

// The two accounts the login statement lists.
constexpr const char* kShares = "00-22-000001";
constexpr const char* kFutures = "00-55-000001";

// False when no answer came at all, so a missing answer fails a check just like a wrong one.
bool contains(const std::optional<std::string>& text, std::string_view part) {
    return text && text->find(part) != std::string::npos;
}

class SimulatorTest : public ::testing::Test {
protected:
    SimulatorTest() {
        // Heartbeats and report delays are zeroed for every test; the heartbeat test sets
        // heartbeatMs itself.
        config.heartbeatMs = 0;
        config.reportDelayMs = 0;
        // The simulator reads time from this manual clock, so time moves only when a test sets it.
        // clock is declared before sim, so it is destroyed after it.
        config.clock = &clock;
    }
    void start() {
        sim = std::make_unique<TradeAppSimulator>(config);
        // Built from config as it stands, so each test changes config before calling start.
        ASSERT_TRUE(sim->start()) << sim->lastError();
    }
    std::optional<std::string> send(const std::string& request, unsigned timeoutMs = 5000) {
        return exchangeOnce(sim->syncPort(), request, timeoutMs);
    }
    // Logs in as the library does (answer first, then the notification connection) and reads
    // the pushes that follow a login.
    void login() {
        auto answer = send(loginRequest(0));
        ASSERT_TRUE(contains(answer, "UserStat=\"1\"")) << answer.value_or("(none)");
        // The reader connects only after the login answer, in the library's order.
        reader = std::make_unique<NotificationReader>(sim->notificationPort());
        ASSERT_TRUE(reader->connected());
        // next passes over everything before the first link report, so the statement and
        // session-state pushes are consumed as well.
        ASSERT_TRUE(reader->next("<ApplMsgRpt").has_value());
    }
    std::string placeOrder(int id, int side, const char* type, int qty, std::string_view px = {},
                           const char* account = kShares) {
        // Every order uses the same ticker; an empty px leaves the price out, as market orders
        // need.
        auto answer = send(orderRequest(id, account, side, "KGHM", qty, type, px));
        EXPECT_TRUE(contains(answer, "<ExecRpt")) << answer.value_or("(none)");
        // Gives an empty string when no answer came, so attributeOf on the result yields empty
        // values.
        return answer.value_or("");
    }

    platform::ManualClock clock;
    SimConfig config;
    std::unique_ptr<TradeAppSimulator> sim;
    std::unique_ptr<NotificationReader> reader;
};

TEST_F(SimulatorTest, PublishesBothPortsAndSwitchesInTheRegistryStore) {
    start();
    platform::Registry registry;
    const char* key = protocol::kTradeAppSettingsKey;
    // The ports and both switches are read back from the registry store under the library's
    // settings key.
    EXPECT_EQ(registry.getString(key, protocol::kTradeAppSyncPortValue), std::to_string(sim->syncPort()));
    EXPECT_EQ(registry.getString(key, protocol::kTradeAppAsyncPortValue), std::to_string(sim->notificationPort()));
    EXPECT_EQ(registry.getString(key, protocol::kTradeAppSyncSwitchValue), "1");
    EXPECT_EQ(registry.getString(key, protocol::kTradeAppAsyncSwitchValue), "1");
    EXPECT_NE(sim->syncPort(), 0);
    EXPECT_NE(sim->syncPort(), sim->notificationPort());
}

TEST_F(SimulatorTest, LoginIsFollowedByStatementSessionStateAndLinkReport) {
    start();
    auto answer = send(loginRequest(7));
    EXPECT_EQ(answer.value_or(""),
              wrapFixml("<UserRsp UserReqID=\"7\" Username=\"QXV\" UserStat=\"1\"/>"));
    reader = std::make_unique<NotificationReader>(sim->notificationPort());
    // The pushes must come in this order: statement, session state, link report. nextOther skips
    // only heartbeats.
    auto statement = reader->nextOther();
    ASSERT_TRUE(contains(statement, "<Statement Acct=\"00-22-000001\" type=\"M\" ike=\"N\">")) << *statement;
    EXPECT_TRUE(contains(statement, "<Statement Acct=\"00-55-000001\" type=\"P\" ike=\"N\">"));
    EXPECT_TRUE(contains(statement, "<Fund name=\"Cash\" value=\"100000.00\"/>"));
    EXPECT_TRUE(contains(statement, "<Fund name=\"FreeDeposit\" value=\"50000.00\"/>"));
    auto state = reader->nextOther();
    EXPECT_EQ(state.value_or(""), wrapFixml("<UserRsp Username=\"QXV\" UserStat=\"6\" UserStatText=\"3\"/>"));
    auto link = reader->nextOther();
    EXPECT_EQ(attributeOf(link.value_or(""), "ApplMsgRpt", "Txt"), "100");
    EXPECT_TRUE(sim->market().loggedIn());
}

TEST_F(SimulatorTest, StatementIsPushedAtLoginWhenTheReaderWasAlreadyConnected) {
    start();
    NotificationReader early(sim->notificationPort());
    // Waiting until the simulator counts one notification connection makes sure the reader is
    // attached before the login, so the statement goes to a connection that is already open.
    ASSERT_TRUE(sim->waitForNotificationConnection(1, 5s));
    ASSERT_TRUE(contains(send(loginRequest(1)), "UserStat=\"1\""));
    EXPECT_TRUE(contains(early.nextOther(), "<Statement "));
}

TEST_F(SimulatorTest, RefusedLoginsPushNothingAndOrdersNeedALogin) {
    struct Case {
        bool refusedByControl;
        const char* user;
        const char* password;
        const char* stat;
    };
    // With the configured user QXV, the first two cases fail on their credentials; the third has
    // the right credentials but is refused through the fault control.
    const Case cases[] = {
        {false, "QXV", "bad", "4"},
        {false, "someone", "WVZ", "3"},
        {true, "QXV", "WVZ", "4"},
    };
    config.user = "QXV";
    start();
    NotificationReader listener(sim->notificationPort());
    ASSERT_TRUE(sim->waitForNotificationConnection(1, 5s));
    for (const Case& c : cases) {
        // Set for each case, so only the third case is refused by control.
        sim->faults().setLoginRefused(c.refusedByControl);
        auto answer = send(loginRequest(1, "1", c.user, c.password));
        EXPECT_EQ(attributeOf(answer.value_or(""), "UserRsp", "UserStat"), c.stat) << c.user << "/" << c.password;
        EXPECT_FALSE(sim->market().loggedIn());
        // Nothing was pushed for the refused login: the next push is the marker.
        sim->market().pushNotification("marker " + std::string(c.stat));
        // The cursor moves only past what it returns, so a push queued by the refused login would
        // be returned here in place of the marker.
        EXPECT_EQ(listener.nextOther().value_or(""), "marker " + std::string(c.stat));
    }
    // No login succeeded, so the order gets a business reject that names Order as the referenced
    // message type.
    auto order = send(orderRequest(2, kShares, 1, "KGHM", 1, "1"));
    EXPECT_EQ(attributeOf(order.value_or(""), "BizMsgRej", "BizRejRsn"), "6");
    EXPECT_EQ(attributeOf(order.value_or(""), "BizMsgRej", "RefMsgTyp"), "Order");
}

TEST_F(SimulatorTest, MarketOrderFillsAtOnceAndPushesReportsAndANewStatement) {
    config.prices["KGHM"] = 120.5;
    start();
    login();
    // A market buy of 10 at the configured price of 120.5.
    std::string answer = placeOrder(2, 1, "1", 10);
    EXPECT_EQ(attributeOf(answer, "ExecRpt", "ID"), "2");
    EXPECT_EQ(attributeOf(answer, "ExecRpt", "Stat"), "0");
    // The synchronous answer reports acceptance with nothing filled yet; the fill arrives only as
    // a push.
    EXPECT_EQ(attributeOf(answer, "ExecRpt", "CumQty"), "0");
    EXPECT_EQ(attributeOf(answer, "ExecRpt", "TrdDt"), "20261214");
    EXPECT_EQ(attributeOf(answer, "ExecRpt", "TxnTm"), "20261214-09:00:00");
    const std::string ordId = attributeOf(answer, "ExecRpt", "OrdID");
    ASSERT_FALSE(ordId.empty());
    EXPECT_FALSE(attributeOf(answer, "ExecRpt", "OrdID2").empty());

    // The acceptance push comes before the fill push, and each next call moves past the one it
    // returns.
    auto accepted = reader->next("<ExecRpt");
    EXPECT_EQ(attributeOf(accepted.value_or(""), "ExecRpt", "Stat"), "0");
    auto filled = reader->next("<ExecRpt");
    ASSERT_TRUE(filled.has_value());
    EXPECT_EQ(attributeOf(*filled, "ExecRpt", "OrdID"), ordId);
    EXPECT_EQ(attributeOf(*filled, "ExecRpt", "Stat"), "2");
    EXPECT_EQ(attributeOf(*filled, "ExecRpt", "CumQty"), "10");
    EXPECT_EQ(attributeOf(*filled, "ExecRpt", "LastPx"), "120.5000");
    auto statement = reader->next("<Statement");
    EXPECT_TRUE(contains(statement, "<Position Acc110=\"10\" Acc120=\"0\"><Instrmt Sym=\"KGHM\"")) << *statement;
    // 10 × 120.5 = 1205, taken from 100000.00 cash, leaves 98795.00.
    EXPECT_TRUE(contains(statement, "<Fund name=\"Cash\" value=\"98795.00\"/>"));
    EXPECT_EQ(sim->market().order(ordId)->state, OrderState::Filled);
}

TEST_F(SimulatorTest, LimitOrdersRestUntilThePriceReachesThem) {
    config.prices["KGHM"] = 100;
    start();
    // Gives the share account 50 to sell; with no position, a sell is rejected, as the
    // rejected-order test shows.
    ASSERT_TRUE(sim->market().setPosition(kShares, "KGHM", 50));
    login();
    const std::string buy = attributeOf(placeOrder(2, 1, "L", 5, "95.0000"), "ExecRpt", "OrdID");
    const std::string sell = attributeOf(placeOrder(4, 2, "L", 5, "105.0000"), "ExecRpt", "OrdID");
    // Waiting for a push that names the sell order also moves the cursor past the buy order's
    // earlier pushes.
    ASSERT_TRUE(reader->next("OrdID=\"" + sell + "\"").has_value());  // both are live now
    // 95.01 is above the buy limit of 95 and 104.99 is below the sell limit of 105, so neither
    // order may fill.
    EXPECT_TRUE(sim->market().setPrice("KGHM", 95.01));
    EXPECT_TRUE(sim->market().setPrice("KGHM", 104.99));
    EXPECT_EQ(sim->market().order(buy)->state, OrderState::New);
    EXPECT_EQ(sim->market().order(sell)->state, OrderState::New);

    // A price equal to the buy limit fills the buy at 95.
    sim->market().setPrice("KGHM", 95);
    auto buyFill = reader->next("Stat=\"2\"");
    EXPECT_EQ(attributeOf(buyFill.value_or(""), "ExecRpt", "OrdID"), buy);
    EXPECT_EQ(attributeOf(buyFill.value_or(""), "ExecRpt", "LastPx"), "95.0000");
    // A price past the sell limit fills at the market price of 106, not at the limit of 105.
    sim->market().setPrice("KGHM", 106);
    auto sellFill = reader->next("Stat=\"2\"");
    EXPECT_EQ(attributeOf(sellFill.value_or(""), "ExecRpt", "OrdID"), sell);
    EXPECT_EQ(attributeOf(sellFill.value_or(""), "ExecRpt", "LastPx"), "106.0000");
}

TEST_F(SimulatorTest, CancelIsPendingThenCancelledAndRefusedAfterwards) {
    config.prices["KGHM"] = 100;
    start();
    login();
    std::string answer = placeOrder(2, 1, "L", 5, "90.0000");
    const std::string ordId = attributeOf(answer, "ExecRpt", "OrdID");
    const std::string ordId2 = attributeOf(answer, "ExecRpt", "OrdID2");
    // The cancel names the order by OrdID2 alone.
    const std::string cancel = wrapFixml("<OrdCxlReq ID=\"4\" OrdID2=\"" + ordId2 +
                                     "\" TxnTm=\"20261214-09:00:01\" Acct=\"00-22-000001\" Side=\"1\">"
                                     "<Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"5\"/></OrdCxlReq>");
    auto pending = send(cancel);
    // Answered as pending with the order's OrdID; the final cancellation arrives as a push.
    EXPECT_EQ(attributeOf(pending.value_or(""), "ExecRpt", "Stat"), "6");
    EXPECT_EQ(attributeOf(pending.value_or(""), "ExecRpt", "OrdID"), ordId);
    auto cancelled = reader->next("Stat=\"4\"");
    EXPECT_EQ(attributeOf(cancelled.value_or(""), "ExecRpt", "OrdID2"), ordId2);

    // The same cancel sent again finds the order no longer working, and gets a reject text and a
    // reason.
    auto again = send(cancel);
    EXPECT_EQ(attributeOf(again.value_or(""), "ExecRpt", "Stat"), "4");
    EXPECT_EQ(attributeOf(again.value_or(""), "ExecRpt", "Txt"), "Zlecenie nie jest aktywne");
    EXPECT_FALSE(attributeOf(again.value_or(""), "ExecRpt", "RejRsn").empty());

    // An OrdID2 that matches no order gets a business reject instead of an execution report.
    auto unknown = send(wrapFixml("<OrdCxlReq ID=\"6\" OrdID2=\"999\" Acct=\"00-22-000001\" Side=\"1\">"
                              "<Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"5\"/></OrdCxlReq>"));
    EXPECT_EQ(attributeOf(unknown.value_or(""), "BizMsgRej", "BizRejRsn"), "1");
}

TEST_F(SimulatorTest, ReplaceMovesTheLimitAndTheOrderFills) {
    config.prices["KGHM"] = 100;
    start();
    login();
    const std::string ordId = attributeOf(placeOrder(2, 1, "L", 5, "90.0000"), "ExecRpt", "OrdID");
    // Raises the buy limit from 90 to 101, above the market price of 100.
    auto answer = send(wrapFixml("<OrdCxlRplcReq ID=\"4\" OrdID=\"" + ordId +
                             "\" TrdDt=\"20261214\" Acct=\"00-22-000001\" Side=\"1\" TxnTm=\"20261214-09:00:02\" "
                             "OrdTyp=\"L\" Px=\"101.0000\" Ccy=\"PLN\"><Instrmt Sym=\"KGHM\"/><OrdQty Qty=\"5\"/>"
                             "</OrdCxlRplcReq>"));
    EXPECT_EQ(attributeOf(answer.value_or(""), "ExecRpt", "Stat"), "E");
    auto replaced = reader->next("ExecTyp=\"5\"");
    EXPECT_EQ(attributeOf(replaced.value_or(""), "ExecRpt", "Px"), "101.0000");
    EXPECT_EQ(attributeOf(replaced.value_or(""), "ExecRpt", "Stat"), "0");
    // With the limit at 101, the order fills at the market price of 100.
    auto filled = reader->next("ExecTyp=\"F\"");
    EXPECT_EQ(attributeOf(filled.value_or(""), "ExecRpt", "Stat"), "2");
    EXPECT_EQ(attributeOf(filled.value_or(""), "ExecRpt", "LastPx"), "100.0000");
}

TEST_F(SimulatorTest, OrderStatusRequestAnswersTheCurrentState) {
    config.prices["KGHM"] = 100;
    start();
    login();
    const std::string ordId = attributeOf(placeOrder(2, 1, "L", 5, "90.0000"), "ExecRpt", "OrdID");
    auto answer = send(wrapFixml("<OrdStatReq StatReqID=\"8\" OrdID=\"" + ordId +
                             "\" Acct=\"00-22-000001\" Side=\"1\"><Instrmt Sym=\"KGHM\"/></OrdStatReq>"));
    // The answer echoes the request's StatReqID of 8.
    EXPECT_EQ(attributeOf(answer.value_or(""), "ExecRpt", "StatReqID"), "8");
    EXPECT_EQ(attributeOf(answer.value_or(""), "ExecRpt", "ExecTyp"), "I");
    EXPECT_EQ(attributeOf(answer.value_or(""), "ExecRpt", "Stat"), "0");
    EXPECT_EQ(attributeOf(answer.value_or(""), "ExecRpt", "OrdID"), ordId);
}

// The application may report a new order before it answers: the reader has the order's fill
// while its answer is still held back, and the answer itself still says "accepted".
TEST_F(SimulatorTest, ReportsCanComeBeforeTheAnswer) {
    config.prices["KGHM"] = 100;
    start();
    login();
    // Reports go out before the answer, and the next answer to an Order is held until it is
    // released.
    sim->faults().setReportsBeforeAnswer(true);
    sim->faults().holdNextAnswer("<Order ");
    // Sent on another thread because send blocks until the held answer is released.
    auto answer = std::async(std::launch::async, [&] { return send(orderRequest(2, kShares, 1, "KGHM", 4, "1")); });
    auto filled = reader->next("ExecTyp=\"F\"");
    ASSERT_TRUE(filled.has_value());
    // A zero wait: the fill is already readable while the answer is still held.
    EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout) << "the answer waits until released";
    sim->faults().releaseHeldAnswers();
    const std::string text = answer.get().value_or("");
    EXPECT_EQ(attributeOf(text, "ExecRpt", "Stat"), "0");
    EXPECT_EQ(attributeOf(text, "ExecRpt", "OrdID"), attributeOf(*filled, "ExecRpt", "OrdID"));

    // switched off, the answer comes first again and the reports follow it
    sim->faults().setReportsBeforeAnswer(false);
    const std::string next = placeOrder(3, 1, "1", 1);
    EXPECT_EQ(attributeOf(next, "ExecRpt", "Stat"), "0");
    // The new order's OrdID2 shows up in a push that follows the answer.
    EXPECT_TRUE(reader->next(attributeOf(next, "ExecRpt", "OrdID2")).has_value());
}

// Reports that name orders by OrdID2 alone; requests still find the order by it.
TEST_F(SimulatorTest, ReportsWithoutOrdIdNameTheOrderByOrdId2) {
    config.prices["KGHM"] = 100;
    // With this set, answers carry no OrdID attribute, so the status request below names the order
    // by OrdID2 and leaves OrdID empty.
    config.withoutOrdId = true;
    start();
    login();
    const std::string answer = placeOrder(2, 1, "L", 5, "90.0000");
    EXPECT_EQ(answer.find("OrdID=\""), std::string::npos) << answer;
    const std::string ordId2 = attributeOf(answer, "ExecRpt", "OrdID2");
    ASSERT_FALSE(ordId2.empty());
    auto status = send(wrapFixml("<OrdStatReq StatReqID=\"8\" OrdID=\"\" OrdID2=\"" + ordId2 +
                                 "\" Acct=\"00-22-000001\" Side=\"1\"><Instrmt Sym=\"KGHM\"/></OrdStatReq>"));
    EXPECT_EQ(attributeOf(status.value_or(""), "ExecRpt", "OrdID2"), ordId2);
    EXPECT_EQ(attributeOf(status.value_or(""), "ExecRpt", "Stat"), "0");
}

TEST_F(SimulatorTest, PartialFillsAndArchivedOrders) {
    config.prices["KGHM"] = 10;
    start();
    // Only 30 can trade, so the market buy of 70 fills 30 and leaves 40.
    sim->market().setVolume("KGHM", 30);
    login();
    const std::string ordId = attributeOf(placeOrder(2, 1, "1", 70), "ExecRpt", "OrdID");
    auto partial = reader->next("ExecTyp=\"F\"");
    EXPECT_EQ(attributeOf(partial.value_or(""), "ExecRpt", "Stat"), "1");
    EXPECT_EQ(attributeOf(partial.value_or(""), "ExecRpt", "CumQty"), "30");
    EXPECT_EQ(attributeOf(partial.value_or(""), "ExecRpt", "LeavesQty"), "40");
    // Archiving ends the still-working order, and its report keeps the 30 already filled.
    sim->market().archiveWorkingOrders();
    auto archived = reader->next("Stat=\"C\"");
    EXPECT_EQ(attributeOf(archived.value_or(""), "ExecRpt", "OrdID"), ordId);
    EXPECT_EQ(attributeOf(archived.value_or(""), "ExecRpt", "CumQty"), "30");
}

TEST_F(SimulatorTest, OrderWithAnEndTimeIsArchivedWhenTheClockPassesIt) {
    config.prices["KGHM"] = 100;
    start();
    login();
    std::string request = orderRequest(2, kShares, 1, "KGHM", 1, "L", "50.0000");
    // Replaces the 13 characters of the default time-in-force attribute with an end-time variant.
    request.replace(request.find("TmInForce=\"0\""), 13, "TmInForce=\"t\" ExpireTm=\"09:30:00\"");
    auto answer = send(request);
    EXPECT_EQ(attributeOf(answer.value_or(""), "ExecRpt", "ExpireTm"), "09:30:00");
    // Moving the manual clock to exactly the end time is enough to archive the order.
    clock.setLocal({2026, 12, 14, 9, 30, 0});
    auto archived = reader->next("Stat=\"C\"");
    EXPECT_EQ(attributeOf(archived.value_or(""), "ExecRpt", "ExecTyp"), "C");
}

TEST_F(SimulatorTest, RejectedOrderIsAnsweredWithItsIdsAndReason) {
    config.prices["KGHM"] = 100;
    start();
    login();
    // A sell of 5 with no position in the account; the reject carries an OrdID and is also pushed.
    std::string answer = placeOrder(2, 2, "1", 5);  // nothing to sell
    EXPECT_EQ(attributeOf(answer, "ExecRpt", "Stat"), "8");
    EXPECT_FALSE(attributeOf(answer, "ExecRpt", "OrdID").empty());
    EXPECT_EQ(attributeOf(answer, "ExecRpt", "Txt"), "Brak wystarczającej liczby walorów");
    EXPECT_EQ(attributeOf(reader->next("<ExecRpt").value_or(""), "ExecRpt", "Stat"), "8");
}

TEST_F(SimulatorTest, StatusQuestionFollowsTheLoginAndCanGoUnanswered) {
    start();
    // The type-4 question's answer follows the login: 2 before it, 1 after it, and 2 again once
    // the type-2 request has ended the session, as loggedIn confirms.
    EXPECT_EQ(attributeOf(send(loginRequest(1, "4")).value_or(""), "UserRsp", "UserStat"), "2");
    ASSERT_TRUE(contains(send(loginRequest(2)), "UserStat=\"1\""));
    EXPECT_EQ(attributeOf(send(loginRequest(3, "4")).value_or(""), "UserRsp", "UserStat"), "1");
    sim->faults().setAnswerStatusQuestions(false);
    // With no answer coming, send gives up after its 5000 ms timeout, yet the simulator still
    // recorded the request.
    EXPECT_FALSE(send(loginRequest(4, "4")).has_value());
    EXPECT_TRUE(sim->waitForRequest("UserReqID=\"4\"", 1s).has_value());
    sim->faults().setAnswerStatusQuestions(true);
    EXPECT_EQ(attributeOf(send(loginRequest(5, "2")).value_or(""), "UserRsp", "UserStat"), "2");
    EXPECT_FALSE(sim->market().loggedIn());
    EXPECT_EQ(attributeOf(send(loginRequest(6, "4")).value_or(""), "UserRsp", "UserStat"), "2");
    // An unknown request type gets a business reject.
    EXPECT_EQ(attributeOf(send(loginRequest(7, "9")).value_or(""), "BizMsgRej", "BizRejRsn"), "3");
}

TEST_F(SimulatorTest, HeartbeatsArriveOnTheNotificationPort) {
    // Heartbeats every 20 ms; next counts them as messages, since only nextOther skips heartbeats.
    config.heartbeatMs = 20;
    start();
    NotificationReader listener(sim->notificationPort());
    EXPECT_TRUE(listener.next("Heart").has_value());
    EXPECT_TRUE(listener.next("Heart").has_value());
}

TEST_F(SimulatorTest, GarbledAnswerNoLongerParses) {
    start();
    // Only the next answer is garbled; the login after it is answered normally.
    sim->faults().garbleNextAnswer();
    auto garbled = send(loginRequest(1));
    ASSERT_TRUE(garbled.has_value());
    EXPECT_EQ(garbled->find('<'), std::string::npos) << *garbled;
    EXPECT_EQ(garbled->find("UserStat=\"1"), std::string::npos);
    EXPECT_EQ(attributeOf(*garbled, "UserRsp", "UserStat"), "");
    EXPECT_TRUE(contains(send(loginRequest(2)), "UserStat=\"1\""));
}

TEST_F(SimulatorTest, DroppedAnswerClosesWithoutAnswerAndLeavesTheRequestUndone) {
    config.prices["KGHM"] = 100;
    start();
    login();
    // Only requests containing this text are affected: the order gets no answer and is not carried
    // out, but the request is still recorded.
    sim->faults().dropNextAnswer("<Order ");
    // Requests that do not match the fault are answered as usual.
    EXPECT_TRUE(contains(send(loginRequest(1, "4")), "UserStat=\"1\""));
    EXPECT_FALSE(send(orderRequest(2, kShares, 1, "KGHM", 1, "1")).has_value());
    EXPECT_TRUE(sim->market().orders().empty());
    EXPECT_TRUE(sim->waitForRequest("<Order ", 1s).has_value());
    // A later order goes through, leaving exactly one order.
    placeOrder(4, 1, "1", 1);
    EXPECT_EQ(sim->market().orders().size(), 1u);
}

TEST_F(SimulatorTest, DelayedAnswerOutlastsAShortClientTimeOut) {
    start();
    // A 1500 ms delay against a 100 ms client timeout: the client gives up while the request is
    // still carried out.
    sim->faults().delayNextAnswer(1500ms);
    EXPECT_FALSE(send(loginRequest(1), 100).has_value());
    // The delayed request was still carried out; the next answer comes at once.
    EXPECT_TRUE(contains(send(loginRequest(2, "4")), "UserStat=\"1\""));
    // A 20 ms delay fits within the default 5000 ms timeout.
    sim->faults().delayNextAnswer(20ms);
    EXPECT_TRUE(contains(send(loginRequest(3, "4")), "UserStat=\"1\""));
}

TEST_F(SimulatorTest, MalformedRequestsGetBusinessRejectsAlsoPushed) {
    start();
    login();
    const std::string before = reader->received().back();
    auto junk = send("this is not FIXML");
    EXPECT_EQ(attributeOf(junk.value_or(""), "BizMsgRej", "BizRejRsn"), "0");
    EXPECT_EQ(attributeOf(junk.value_or(""), "BizMsgRej", "Txt"), "Niepoprawny komunikat FIXML");
    auto noAccount = send(wrapFixml("<Order ID=\"2\" Side=\"1\" OrdTyp=\"1\"><Instrmt Sym=\"KGHM\"/>"
                                "<OrdQty Qty=\"1\"/></Order>"));
    ASSERT_TRUE(noAccount.has_value());
    EXPECT_EQ(*noAccount, wrapFixml("<BizMsgRej RefMsgTyp=\"Order\" RefID=\"2\" BizRejRsn=\"5\" "
                                "Txt=\"Brak atrybutu Acct\"/>"));
    // Both rejects are also pushed, in the order the requests were sent.
    EXPECT_TRUE(contains(reader->next("<BizMsgRej"), "BizRejRsn=\"0\""));
    EXPECT_EQ(reader->next("<BizMsgRej").value_or(""), *noAccount);
}

TEST_F(SimulatorTest, ClientMessageIsAnsweredAndReportedWithItsId) {
    start();
    login();
    auto answer = send(wrapFixml("<NewsReq ClOrdID=\"41\" Typ=\"X\"/>"));
    EXPECT_TRUE(contains(answer, "<ClntMsgAck MsgTyp=\"NewsReq\" ClOrdID=\"41\" ")) << answer.value_or("");
    // The push for the same request is found by its ClOrdID.
    auto report = reader->next("ClOrdID=\"41\" ");
    EXPECT_TRUE(contains(report, "<ClntMsgRpt ")) << report.value_or("");
}

TEST_F(SimulatorTest, SessionStatesArePushedForKnownAndNewlySubscribedInstruments) {
    config.prices["KGHM"] = 100;
    start();
    login();
    // The subscription is answered at once and then pushes the session state of the priced
    // instrument.
    auto answer = send(wrapFixml("<TrdgSesStatReq ReqID=\"0\" SubReqTyp=\"1\"/>"));
    EXPECT_TRUE(contains(answer, "<TrdgSesStat ReqID=\"0\""));
    auto kghm = reader->next("<TrdgSesStat ");
    EXPECT_EQ(attributeOf(kghm.value_or(""), "TrdgSesStat", "SesSub"), "COCO");
    EXPECT_TRUE(contains(kghm, "<Instrmt Sym=\"KGHM\""));

    EXPECT_TRUE(contains(send(wrapFixml("<MktDataReq ReqID=\"1\" SubReqTyp=\"2\"></MktDataReq>")), "<MktDataFull"));
    // Subscribing market data for a priced and an unpriced instrument pushes a session state for
    // the unpriced one as well.
    auto md = send(wrapFixml("<MktDataReq ReqID=\"2\" SubReqTyp=\"1\" MktDepth=\"1\"><InstReq><Instrmt Sym=\"KGHM\"/>"
                         "<Instrmt Sym=\"PKO\"/></InstReq></MktDataReq>"));
    EXPECT_TRUE(contains(md, "<Full Typ=\"2\" Px=\"100.0000\"/>")) << md.value_or("");
    auto pko = reader->next("<TrdgSesStat ");
    EXPECT_TRUE(contains(pko, "<Instrmt Sym=\"PKO\"")) << pko.value_or("");

    // Changing a session phase pushes a fresh session state.
    sim->market().setSessionPhase("KGHM", "HALT");
    auto halted = reader->next("<TrdgSesStat ");
    EXPECT_EQ(attributeOf(halted.value_or(""), "TrdgSesStat", "SesSub"), "HALT");
}

TEST_F(SimulatorTest, ControlPushesReachTheReader) {
    start();
    login();
    sim->market().setMarketState(5);
    EXPECT_TRUE(contains(reader->nextOther(), "UserStat=\"6\" UserStatText=\"5\""));
    sim->market().setLinkDelay(900);
    EXPECT_EQ(attributeOf(reader->nextOther().value_or(""), "ApplMsgRpt", "Txt"), "900");
    // Raw bytes written past the message builder; the reader must yield abc from them as a
    // notification.
    sim->faults().pushRawBytes(std::string("\x03\x00\x00\x00", 4) + "abc");
    EXPECT_EQ(reader->nextOther().value_or(""), "abc");
    EXPECT_TRUE(sim->market().setCash(kFutures, 1234.5));
    // 1234.5 appears with two decimals in the pushed statement.
    EXPECT_TRUE(contains(reader->nextOther(), "<Fund name=\"Cash\" value=\"1234.50\"/>"));
    // Values the book cannot hold are refused and change nothing.
    EXPECT_FALSE(sim->market().setPrice("KGHM", 2e6));
    EXPECT_FALSE(sim->market().setPrice("KGHM", -1));
    EXPECT_FALSE(sim->market().setCash(kFutures, 1e300));
    EXPECT_FALSE(sim->market().setCash("no such account", 1));
    // This test never configured a price, and the refused sets did not create one.
    EXPECT_FALSE(sim->market().price("KGHM").has_value());
}

TEST_F(SimulatorTest, ClosingTheNotificationConnectionAndReconnecting) {
    start();
    login();
    EXPECT_TRUE(sim->notificationConnected());
    sim->faults().closeNotificationConnection();
    EXPECT_TRUE(reader->waitClosed());
    EXPECT_FALSE(sim->notificationConnected());
    NotificationReader again(sim->notificationPort());
    // After the forced close, a new reader gets a fresh statement, and the simulator counts a
    // second connection.
    EXPECT_TRUE(contains(again.nextOther(), "<Statement "));
    EXPECT_TRUE(sim->waitForNotificationConnection(2, 5s));
}

TEST_F(SimulatorTest, ANewNotificationConnectionReplacesTheOld) {
    start();
    NotificationReader first(sim->notificationPort());
    ASSERT_TRUE(sim->waitForNotificationConnection(1, 5s));
    NotificationReader second(sim->notificationPort());
    ASSERT_TRUE(sim->waitForNotificationConnection(2, 5s));
    // The second connection replaces the first: the first is closed, and pushes reach only the
    // second.
    EXPECT_TRUE(first.waitClosed());
    sim->market().pushNotification("to the second");
    EXPECT_EQ(second.nextOther().value_or(""), "to the second");
}

TEST_F(SimulatorTest, RecordsEveryRequestWithItsPortInOrder) {
    start();
    send(loginRequest(1));
    send(loginRequest(2, "4"));
    platform::TcpSocket writer = platform::TcpSocket::connectLoopback(sim->notificationPort());
    // A frame sent to the notification port is recorded with port Notification.
    ASSERT_TRUE(protocol::writeFixmlFrame(writer, "unexpected", protocol::FixmlFrameKind::Notification));
    auto onNotify = sim->waitForRequest([](const RecordedRequest& r) { return r.port == SimPort::Notification; }, 5s);
    ASSERT_TRUE(onNotify.has_value());
    EXPECT_EQ(onNotify->text, "unexpected");
    auto all = sim->requests();
    // Two sync requests plus the notification frame.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].text, loginRequest(1));
    EXPECT_EQ(all[0].port, SimPort::Sync);
    EXPECT_EQ(all[1].index, 1u);
    EXPECT_LE(all[0].at, all[1].at);
    // With the third argument set to 1, the search passes over request 0, so the first login is
    // not found while the second one is, at index 1.
    EXPECT_FALSE(sim->waitForRequest("UserReqID=\"1\"", 1ms, 1).has_value());
    EXPECT_EQ(sim->waitForRequest("UserReqID", 1ms, 1)->index, 1u);
}

TEST_F(SimulatorTest, OversizedOrSilentSyncClientsDoNotStopService) {
    config.requestTimeoutMs = 200;
    config.maxRequestBytes = 1000;
    start();
    platform::TcpSocket silent = platform::TcpSocket::connectLoopback(sim->syncPort());
    ASSERT_TRUE(silent.valid());
    platform::TcpSocket huge = platform::TcpSocket::connectLoopback(sim->syncPort());
    // A four-byte header with no body. Together with the silent client, it must not block the
    // login that follows.
    const char header[4] = {0, 0, 0, 0x10};
    ASSERT_TRUE(huge.sendAll(header, 4));
    EXPECT_TRUE(contains(send(loginRequest(1)), "UserStat=\"1\""));
    // Neither the silent client nor the oversized one counts as a request.
    EXPECT_EQ(sim->requestCount(), 1u);
}

TEST_F(SimulatorTest, StopsWhileAClientHoldsTheSyncPort) {
    start();
    platform::TcpSocket silent = platform::TcpSocket::connectLoopback(sim->syncPort());
    ASSERT_TRUE(silent.valid());
    NotificationReader listener(sim->notificationPort());
    ASSERT_TRUE(sim->waitForNotificationConnection(1, 5s));
    // stop must return even though a silent client holds a sync connection, and it must close the
    // reader's connection.
    sim->stop();
    EXPECT_FALSE(sim->running());
    EXPECT_TRUE(listener.waitClosed());
}

}  // namespace
}  // namespace zelvo::tradeapp
