// The order book: save and load through the library, what the panel hears on load and on
// answers, failed saves, the change of day, and adds and saves from several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <set>
#include <thread>

#include "plugin/orders/order_book.h"
#include "plugin/testing/orders/order_parts.h"
#include "plugin/testing/sample_order.h"
#include "plugin/testing/work_folder.h"
#include "protocol/order_file.h"

using namespace zelvo;
using protocol::zelvoOrder;
namespace bit = protocol::orderBit;

namespace {

constexpr int kToday = 20261214;
constexpr int kYesterday = 20261213;
constexpr int kTomorrow = 20261215;

test::OrderBuilder placed(const std::string& ordId, int localId, int status = 1) {
    return test::sampleOrder().ordId(ordId).localId(localId).status(status).account("ACC1").ticker("ABC");
}

// An answer as the parser gives it: only what the message carried.
zelvoOrder answer(const std::string& ordId, const std::string& ordId2, std::optional<int> status,
                  std::optional<int> filled = std::nullopt) {
    auto a = test::bareOrder();
    if (!ordId.empty()) a.ordId(ordId);
    if (!ordId2.empty()) a.ordId2(ordId2);
    if (status) a.status(*status);
    if (filled) a.filled(*filled);
    return a;
}

class OrderBookTest : public ::testing::Test, public test::PartsFixture<test::OrderParts> {
protected:
    OrderBookTest() : PartsFixture("orderbook") { parts.currentDate = kToday; }

    OrderBook& book() { return parts.book; }
    std::filesystem::path filePath() const { return dir.path() / "orders_list.txt"; }
    std::string fileText() const { return workFileText("orders_list.txt"); }
    std::size_t queued() const { return parts.panel.pendingCommands().size(); }
    // Command lines queued since `from`.
    std::vector<std::string> queuedSince(std::size_t from) const {
        auto all = parts.panel.pendingCommands();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
};

}  // namespace

TEST_F(OrderBookTest, SaveAndLoadRoundTripThroughTheLibrary) {
    book().createAndLoad();  // no file yet: an empty book
    ASSERT_TRUE(book().exists());

    // a ticker with everything changed, one left at its defaults
    ASSERT_TRUE(parts.securities.add("ABC"));
    parts.securities.update("ABC", [](SecurityInfo& s) {
        s.trading = 1;
        s.chartID = 7;
        s.security = 0;
        s.sessionState = 5;
        s.side = 2;
        s.time = 101500;
        s.reverse = 1;
        s.interval = 300;
        s.date = kToday;
    });
    ASSERT_TRUE(parts.securities.add("DEF"));

    zelvoOrder first = placed("101", book().nextID()).filled(40).ordType("L").validUntil(153000);
    zelvoOrder second =
        placed("102", book().nextID(), 8).ordId2("X2").instrumentId("PLABC0000").txnTime("20261214-10:15:30");
    zelvoOrder third = book().newOrder(
        test::sampleFields().ticker("DEF").account("ACC2").side(2).quantity(5).price(99.5).orderTime(93000));
    ASSERT_EQ(third.localId, 6);
    third.setText(bit::ordId, "103");
    book().add(first);
    book().add(second);
    book().add(third);
    book().addAction();
    book().addAction();
    book().addAction();
    ASSERT_EQ(book().save(), 3);
    const auto saved = book().snapshot();

    // a second library in the same folder, as after a restart of the host
    platform::ManualClock clock2{1000, {2026, 12, 14, 12, 0, 0}};
    test::OrderParts again{dir.path(), &clock2};
    again.currentDate = kToday;
    EXPECT_EQ(again.book.createAndLoad(), 3);
    EXPECT_EQ(again.book.snapshot(), saved);
    EXPECT_EQ(again.book.countActions(), 3);
    EXPECT_GT(again.book.nextID(), 6);  // never again a number a loaded order has

    const auto abc = again.securities.find("ABC");
    ASSERT_TRUE(abc);
    EXPECT_EQ(abc->side, 2);
    EXPECT_EQ(abc->time, 101500);
    EXPECT_EQ(abc->reverse, 1);
    EXPECT_EQ(abc->interval, 300);
    EXPECT_EQ(abc->date, kToday);
    // not kept in the file: back to what a new registration gives
    EXPECT_EQ(abc->trading, 0);
    EXPECT_EQ(abc->chartID, 0);
    EXPECT_EQ(abc->security, 31);
    EXPECT_EQ(abc->sessionState, -1);
    ASSERT_EQ(again.securities.count(), 2);
    EXPECT_EQ(again.securities.securityAt(1)->name, "DEF");

    const auto lines = again.panel.pendingCommands();
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 4; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("LOG ", 0), 0u) << lines[i];
    EXPECT_EQ(lines[0], "ACTIONS 3");
    EXPECT_EQ(lines[1], protocol::orderCommandText(saved[0]));
    EXPECT_EQ(lines[2], protocol::orderCommandText(saved[1]));
    EXPECT_EQ(lines[3], protocol::orderCommandText(saved[2]));
    // one blank between fields, the missing ordId2 and instrumentId left empty
    EXPECT_EQ(lines[1].substr(0, 16), "ORDER 101  ABC  ");

    std::ifstream in(dir.path() / "KivAmi.log", std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("] Wczytano 3 aktualne zlecenia \r\n"), std::string::npos);
    EXPECT_NE(log.str().find("] Dodano walor  ABC\r\n"), std::string::npos);
}

TEST_F(OrderBookTest, FileOfAnEarlierDayLoadsNothing) {
    parts.currentDate = kYesterday;
    book().reset();
    parts.securities.add("ABC");
    book().add(placed("101", book().nextID()));
    book().addAction();
    ASSERT_EQ(book().save(), 1);

    parts.currentDate = kToday;
    const std::size_t before = queued();
    EXPECT_EQ(book().createAndLoad(), 0);
    EXPECT_EQ(book().count(), 0u);
    EXPECT_EQ(book().countActions(), 0);
    EXPECT_EQ(parts.securities.count(), 0);  // creating the book emptied the list; no ticker came back
    EXPECT_TRUE(queuedSince(before).empty());  // no ACTIONS, no ORDER line
    EXPECT_EQ(logText().find("Wczytano"), std::string::npos);
}

TEST_F(OrderBookTest, LoadOfDamagedOrPartialFiles) {
    const std::string order101 = "24539 2 101 ACC1 ABC 1 12.5000 0.0000 100 0 1 20261214 101500 20261214 \r\n";
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        int loaded;
        std::size_t orders;
        int tickers;
        std::vector<std::string> lines;  // queued, besides the ORDER lines
        bool logged;
    } cases[] = {
        {"missing", "", 0, 0, 0, {}, false},
        {"an empty first line", "\r\n", 0, 0, 0, {}, false},
        {"shorter than its header", "3 20261214 4\r\n" + order101, 1, 1, 0, {"ACTIONS 4"}, false},
        {"no ticker block", "1 20261214 4\r\n" + order101, 0, 1, 0, {"ACTIONS 4", "Brak listy walorów!"}, false},
        {"no orders, tickers right after the header", "0 20261214 2\r\nWalory 1\r\nABC 0 1 0 60 20261214\r\n", 0, 0, 1,
         {"ACTIONS 2"}, true},
        {"another word in place of Walory", "1 20261214 4\r\n" + order101 + "Papiery 1\r\nABC 0 0 0 0 0\r\n", 1, 1, 0,
         {"ACTIONS 4"}, true},
        {"trade date of yesterday drops the order, order date alone keeps it",
         "2 20261214 4\r\n"
         "24539 2 101 ACC1 ABC 1 12.5000 0.0000 100 0 1 20261214 101500 20261213 \r\n"
         "8155 4 102 ACC1 ABC 1 12.5000 0.0000 100 0 1 20261214 101500 \r\n"
         "Walory 0\r\n",
         1, 1, 0, {"ACTIONS 4"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PartsFixture<test::OrderParts> f("orderbook-load");
        f.parts.currentDate = kToday;
        f.parts.securities.add("OLD");  // any start path begins with an empty list
        if (!c.file.empty()) f.writeWorkFile("orders_list.txt", c.file);
        EXPECT_EQ(f.parts.book.createAndLoad(), c.loaded);
        EXPECT_EQ(f.parts.book.count(), c.orders);
        EXPECT_EQ(f.parts.securities.count(), c.tickers);
        std::vector<std::string> others;
        std::size_t orderLines = 0;
        for (const auto& line : f.parts.panel.pendingCommands()) {
            if (line.rfind("ORDER ", 0) == 0)
                ++orderLines;
            else if (line.rfind("LOG ", 0) != 0)
                others.push_back(line);
        }
        EXPECT_EQ(orderLines, c.orders);
        EXPECT_EQ(others, c.lines);
        EXPECT_EQ(f.logText().find("Wczytano") != std::string::npos, c.logged);
    }
}

TEST_F(OrderBookTest, AnswersMergeSaveAndTellThePanel) {
    book().reset();
    book().add(placed("101", book().nextID(), 1));
    zelvoOrder other = placed("c102", book().nextID(), 1);
    other.present |= bit::ordId2;
    other.ordId2 = "B7";
    book().add(other);

    // status 1 -> 2: SND 2 and the ORDER line at the merge, then the file saved (ACTIONS)
    std::size_t from = queued();
    auto outcome = book().applyAnswer(answer("101", "", 2, 100), "ASYNC");
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result.changed);
    EXPECT_EQ(outcome->order.status, 2);
    EXPECT_EQ(outcome->order.filled, 100);
    EXPECT_EQ(queuedSince(from),
              (std::vector<std::string>{"SND 2", protocol::orderCommandText(outcome->order), "ACTIONS 0"}));
    EXPECT_NE(fileText().find(" 100 100 2 20261214 "), std::string::npos);  // quantity, filled, status

    // the same answer again: nothing changes, nothing is sent, nothing saved
    const std::string file = fileText();
    from = queued();
    outcome = book().applyAnswer(answer("101", "", 2, 100), "ASYNC");
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.changed);
    EXPECT_TRUE(queuedSince(from).empty());

    // found by ordId2, its ordId differs only in letter case: copied, no change, nothing saved
    outcome = book().applyAnswer(answer("C102", "B7", 1), "ASYNC");
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.changed);
    EXPECT_EQ(outcome->order.ordId, "C102");
    EXPECT_TRUE(book().find("C102"));
    EXPECT_TRUE(queuedSince(from).empty());
    EXPECT_EQ(fileText(), file);

    // an answer without a status that changes the filled quantity: saved and reported, no "SND 0"
    from = queued();
    outcome = book().applyAnswer(answer("", "B7", std::nullopt, 30), "ASYNC");  // by ordId2 alone
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result.changed);
    EXPECT_EQ(outcome->order.status, 1);
    EXPECT_EQ(queuedSince(from), (std::vector<std::string>{protocol::orderCommandText(outcome->order), "ACTIONS 0"}));

    // an order the book does not hold, of another day: logged with the caller's detail, nothing
    // else, nothing kept
    from = queued();
    zelvoOrder yesterdays = answer("999", "Z9", 2);
    yesterdays.tradeDate = kYesterday;
    yesterdays.present |= bit::tradeDate;
    EXPECT_FALSE(book().applyAnswer(yesterdays, "ASYNC"));
    EXPECT_TRUE(queuedSince(from).empty());
    EXPECT_NE(logText().find("] Nieznane zlecenie ASYNC\r\n"), std::string::npos);
    EXPECT_EQ(book().earlyReportCount(), 0u);
    // an answer with no ID at all finds nothing, also not an order without ordId
    book().add(placed("", book().nextID()));
    EXPECT_FALSE(book().applyAnswer(answer("", "", 2), "SYNCHRO"));
    EXPECT_FALSE(book().find(""));
    EXPECT_FALSE(book().findByID2(""));
    EXPECT_EQ(book().earlyReportCount(), 0u);
}

// The panel names an order by an ID as it holds it: carried by the channel (a byte that is no
// UTF-8 as U+FFFD) and cut to its field. A name that fits orders with different IDs finds none.
TEST_F(OrderBookTest, TheNameThePanelHoldsFindsItsOrderOrNoneWhenItFitsSeveral) {
    book().reset();
    const auto add = [&](const std::string& ordId, const std::string& ordId2) {
        auto order = placed(ordId, book().nextID());
        if (!ordId2.empty()) order.ordId2(ordId2);
        return book().add(order).localId;
    };
    const int plain = add("101", "B101");
    const int cut = add("\xFF" "1234567890", "");
    add("\xFF" "1", "");
    add("\xFE" "1", "");
    const int byId2 = add("102", "\xFF" "9");
    add("101", "");  // a stored ID twice: the first is the one found, as ever
    const int idAndOtherId2 = add("103", "104");
    const int otherId = add("104", "");  // an ordId before another order's ordId2

    struct Case {
        const char* name;
        std::optional<int> found;  // localId; nothing: none found
        bool several;
    };
    const Case cases[] = {
        {"101", plain, false},
        {"B101", plain, false},
        {"\uFFFD" "12345678", cut, false},     // U+FFFD is 3 bytes: the panel keeps 11
        {"\xFF" "1234567890", std::nullopt, false},  // the ID as stored is no name the panel holds
        {"\uFFFD" "1", std::nullopt, true},    // "\xFF1" and "\xFE1" look the same to the panel
        {"\uFFFD" "9", byId2, false},
        {"104", otherId, false},
        {"103", idAndOtherId2, false},
        {"", std::nullopt, false},
        {"999", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderBook::PanelNamedOrder named = book().findNamedByPanel(c.name);
        EXPECT_EQ(named.several, c.several);
        ASSERT_EQ(named.order.has_value(), c.found.has_value());
        if (c.found) {
            EXPECT_EQ(named.order->localId, *c.found);
        }
    }
}

// A report that comes before the answer that puts its order into the book is kept, and merged
// after that answer, in the order the reports came: the order ends as the last report says.
TEST_F(OrderBookTest, ReportsBeforeTheAnswerAreKeptAndMergedAfterIt) {
    book().reset();
    zelvoOrder undated = answer("201", "B1", 4, 3);  // partly filled
    zelvoOrder today = answer("", "B1", 2, 10);        // filled, named by ordId2 alone
    today.tradeDate = kToday;
    today.present |= bit::tradeDate;
    std::size_t from = queued();
    EXPECT_FALSE(book().applyAnswer(undated, "ASYNC"));
    EXPECT_FALSE(book().applyAnswer(today, "ASYNC"));
    EXPECT_FALSE(book().applyAnswer(answer("301", "", 2, 5), "ASYNC"));  // another order's
    EXPECT_TRUE(queuedSince(from).empty());
    EXPECT_EQ(book().earlyReportCount(), 3u);
    EXPECT_EQ(logText().find("Nieznane zlecenie"), std::string::npos) << logText();
    EXPECT_NE(logText().find("] Zlecenie jeszcze nieznane - raport zachowany ASYNC\r\n"), std::string::npos);

    // the answer (accepted, nothing filled) first, then the kept reports of this order
    zelvoOrder fresh = book().newOrder(test::sampleFields().ticker("ABC").account("ACC1").quantity(10));
    from = queued();
    const auto r = book().mergeInto(fresh, answer("201", "", 1, 0));
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(fresh.status, protocol::orderStatus::executed);
    EXPECT_EQ(fresh.filled, 10);
    EXPECT_EQ(fresh.ordId2, "B1");
    EXPECT_EQ(queuedSince(from), (std::vector<std::string>{"SND 1", "SND 4", "SND 2"}));
    EXPECT_EQ(book().earlyReportCount(), 1u) << "the other order's report stays";

    // an answer to a request that tells the book the ID a kept report names the order by
    book().add(placed("401", book().nextID()));
    EXPECT_FALSE(book().applyAnswer(answer("", "C4", 8), "ASYNC"));
    EXPECT_EQ(book().earlyReportCount(), 2u);
    const auto merged = book().mergeAnswer("401", answer("401", "C4", 32));  // cancel pending
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->result.changed);
    EXPECT_EQ(merged->order.status, protocol::orderStatus::cancelled);
    EXPECT_EQ(book().earlyReportCount(), 1u);
    // and the order is found by that second ID too
    EXPECT_EQ(book().find("C4")->ordId, "401");
}

TEST_F(OrderBookTest, KeptReportsAreBoundedAndGoAtTheChangeOfDay) {
    book().reset();
    const std::size_t limit = OrderBook::kEarlyReportLimit;
    for (std::size_t i = 0; i < limit + 10; ++i)
        book().applyAnswer(answer("E" + std::to_string(i), "", 2, 1), "ASYNC");
    EXPECT_EQ(book().earlyReportCount(), limit);
    // the oldest went first
    zelvoOrder first = book().newOrder(test::sampleFields().ticker("ABC").account("ACC1").quantity(1).orderTime(0));
    book().mergeInto(first, answer("E0", "", 1));
    EXPECT_EQ(first.status, protocol::orderStatus::accepted);
    zelvoOrder last = book().newOrder(test::sampleFields().ticker("ABC").account("ACC1").quantity(1).orderTime(0));
    book().mergeInto(last, answer("E" + std::to_string(limit + 9), "", 1));
    EXPECT_EQ(last.status, protocol::orderStatus::executed);
    EXPECT_EQ(book().earlyReportCount(), limit - 1);

    // a report whose order never comes is dropped at the change of day
    EXPECT_TRUE(book().checkDayChange(kTomorrow));
    EXPECT_EQ(book().earlyReportCount(), 0u);
    zelvoOrder late = book().newOrder(test::sampleFields().ticker("ABC").account("ACC1").quantity(1).orderTime(0).orderDate(kTomorrow));
    book().mergeInto(late, answer("E100", "", 1));
    EXPECT_EQ(late.status, protocol::orderStatus::accepted);
    // a new book (a start path) and Release forget them as well
    book().applyAnswer(answer("F1", "", 2), "ASYNC");
    EXPECT_EQ(book().earlyReportCount(), 1u);
    book().reset();
    EXPECT_EQ(book().earlyReportCount(), 0u);
    book().applyAnswer(answer("F1", "", 2), "ASYNC");
    book().release();
    EXPECT_EQ(book().earlyReportCount(), 0u);
}

TEST_F(OrderBookTest, AnswersToRequestsAndNewOrders) {
    book().reset();
    book().add(placed("101", book().nextID(), 1));

    // a request's answer: merged and SND queued, the saving left to the request
    std::size_t from = queued();
    auto outcome = book().mergeAnswer("101", answer("101", "C1", 8));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result.changed);
    EXPECT_EQ(book().find("101")->ordId2, "C1");
    EXPECT_EQ(queuedSince(from), std::vector<std::string>{"SND 8"});
    EXPECT_FALSE(std::filesystem::exists(filePath()));
    // the order left the book meanwhile (a change of day): nothing
    book().clear(true);
    EXPECT_FALSE(book().mergeAnswer("101", answer("101", "", 2)));

    // a new order: merged before it joins the book
    zelvoOrder fresh = book().newOrder(test::sampleFields().ticker("ABC").account("ACC1").quantity(10));
    from = queued();
    const auto r = book().mergeInto(fresh, answer("201", "", 1));
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(queuedSince(from), std::vector<std::string>{"SND 1"});
    EXPECT_EQ(book().add(fresh).ordId, "201");
    EXPECT_TRUE(book().find("201"));
}

TEST_F(OrderBookTest, TextsTheFileCannotCarryNeverEnterTheBook) {
    book().reset();
    zelvoOrder o = placed("101", book().nextID());
    o.present |= bit::ordId2 | bit::instrumentId | bit::txnTime;
    o.ordId2 = "A B";           // a blank would move every later token
    o.instrumentId = "";        // nothing to write
    o.txnTime = "20261214-10:15:30 ";
    o.txnTimeNumber = 101530;
    const zelvoOrder stored = book().add(o);
    EXPECT_FALSE(stored.has(bit::ordId2));
    EXPECT_FALSE(stored.has(bit::instrumentId));
    EXPECT_FALSE(stored.has(bit::txnTime));
    EXPECT_EQ(stored.ordId2, "");
    EXPECT_EQ(stored.txnTimeNumber, 0);

    const auto changed = book().update("101", [](zelvoOrder& s) {
        s.ordType = "L\n";
        s.present |= bit::ordType;
        s.account = "ACCOUNT-NUMBER-LONGER-THAN-20";
    });
    ASSERT_TRUE(changed);
    EXPECT_FALSE(changed->has(bit::ordType));
    EXPECT_EQ(changed->account, "ACCOUNT-NUMBER-LONGE");
    EXPECT_FALSE(book().update("", [](zelvoOrder&) { ADD_FAILURE() << "no order has an empty ID"; }));

    ASSERT_EQ(book().save(), 1);
    test::OrderParts again{dir.path(), &clock};
    again.currentDate = kToday;
    ASSERT_EQ(again.book.createAndLoad(), 1);
    EXPECT_EQ(again.book.snapshot(), book().snapshot());
}

// What the reader takes of a file the book keeps, reports and saves as it stands: an ID with a
// control byte keeps it, so the panel's reading of the file and the ORDER line name one order.
TEST_F(OrderBookTest, ControlBytesInAFilesTokensAreKeptReportedAndSavedBack) {
    const std::string orderLine =
        "24539 2 A\x01" "1 ACC\x7f" "1 ABC 1 12.5000 0.0000 100 0 1 20261214 101500 20261214 ";
    writeWorkFile("orders_list.txt", "1 20261214 4\r\n" + orderLine + "\r\nWalory 0\r\n");
    ASSERT_EQ(book().createAndLoad(), 1);
    const auto loaded = book().find("A\x01" "1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->account, "ACC\x7f" "1");
    const auto lines = parts.panel.pendingCommands();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ORDER A\x01" "1  ABC  1 100 0 12.5000 0.0000 1 20261214 101500 24539 0 "),
              lines.end())
        << testing::PrintToString(lines);
    ASSERT_EQ(book().save(), 1);
    EXPECT_NE(fileText().find("\r\n" + orderLine + "\r\n"), std::string::npos) << fileText();
}

TEST_F(OrderBookTest, FailedSaveIsLoggedAndLeavesThePreviousFileWhole) {
    book().reset();
    parts.securities.add("ABC");
    book().add(placed("101", book().nextID()));
    ASSERT_EQ(book().save(), 1);
    const std::string before = fileText();

    for (int i = 0; i < 200; ++i) book().add(placed(std::to_string(1000 + i), book().nextID()));
    const std::size_t from = queued();
    // the file size limit stops the write of the bigger file half-way
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int written = book().save();
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(written, 0);
    EXPECT_EQ(fileText(), before);
    EXPECT_NE(logText().find("] Błąd zapisu listy zleceń Nie można zapisać pliku "), std::string::npos);
    const auto lines = queuedSince(from);
    ASSERT_EQ(lines.size(), 1u);  // the LOG line only: no ACTIONS after a failed save
    EXPECT_EQ(lines[0].rfind("LOG ", 0), 0u);
    EXPECT_EQ(book().count(), 201u);  // the book itself is unchanged
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);  // the order file and the log: no temporary file left behind

    EXPECT_EQ(book().save(), 201);  // the next save puts everything in the file
}

TEST_F(OrderBookTest, NothingIsSavedBeforeTheStartPathOrAfterRelease) {
    writeWorkFile("orders_list.txt", "1 20261214 4\r\nsomething of today\r\nWalory 0\r\n");
    const std::string before = fileText();
    parts.securities.add("ABC");
    parts.securities.setTime("ABC", 101500);  // the setters save: not before the book exists
    EXPECT_EQ(book().save(), 0);
    book().release();
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(parts.securities.count(), 1);  // no book: Release had nothing to empty
    EXPECT_TRUE(commands("ACTIONS").empty());

    book().reset();
    book().add(placed("101", book().nextID()));
    book().addAction();
    parts.securities.add("ABC");
    parts.securities.setSide("ABC", 2);  // saves through the book now
    EXPECT_NE(fileText(), before);
    const std::string mine = fileText();
    book().release();
    EXPECT_FALSE(book().exists());
    EXPECT_EQ(book().count(), 0u);
    EXPECT_EQ(book().countActions(), 0);
    EXPECT_EQ(parts.securities.count(), 0);
    EXPECT_EQ(book().save(), 0);
    EXPECT_EQ(fileText(), mine);  // Release deletes no file
}

TEST_F(OrderBookTest, ChangeOfDayEmptiesTheBookAndSavesTheNewDay) {
    book().reset();
    parts.securities.restore("ABC", 101500, 1, 1, 300, kToday);
    parts.securities.restore("DEF", 93000, 2, 0, 0, kToday);
    book().add(placed("101", book().nextID()));
    book().addAction();
    ASSERT_EQ(book().save(), 1);

    std::size_t from = queued();
    EXPECT_FALSE(book().checkDayChange(kToday));
    EXPECT_TRUE(queuedSince(from).empty());
    EXPECT_EQ(book().count(), 1u);

    EXPECT_TRUE(book().checkDayChange(kTomorrow));
    EXPECT_EQ(parts.currentDate.load(), kTomorrow);
    EXPECT_EQ(book().count(), 0u);
    EXPECT_EQ(book().countActions(), 0);
    ASSERT_EQ(parts.securities.count(), 2);  // the tickers stay, their last order times go
    EXPECT_EQ(parts.securities.find("ABC")->time, 0);
    EXPECT_EQ(parts.securities.find("ABC")->interval, 300);
    EXPECT_EQ(queuedSince(from),
              (std::vector<std::string>{"ACTIONS 0", "CLR Wyczyszczono stan zleceń - zmiana dat!Q"}));
    EXPECT_EQ(fileText(), "0 20261215 0\r\nWalory 2\r\nABC 0 1 1 300 20261214\r\nDEF 0 2 0 0 20261214\r\n");
    EXPECT_NE(logText().find("] ABC 101500"), std::string::npos);
    EXPECT_NE(logText().find("] Wyczyszczono zabezpieczenia czasowe \r\n"), std::string::npos);

    // once only; and a restart on the new day finds its tickers again
    from = queued();
    EXPECT_FALSE(book().checkDayChange(kTomorrow));
    EXPECT_TRUE(queuedSince(from).empty());
    test::OrderParts again{dir.path(), &clock};
    again.currentDate = kTomorrow;
    EXPECT_EQ(again.book.createAndLoad(), 0);
    EXPECT_EQ(again.securities.count(), 2);
    EXPECT_EQ(again.panel.pendingCommands().front(), "ACTIONS 0");
}

TEST_F(OrderBookTest, AddsAndSavesFromSeveralThreadsKeepEveryOrder) {
    book().reset();
    constexpr int kThreads = 5;
    constexpr int kOrders = 30;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            const std::string ticker = "T" + std::to_string(t);
            parts.securities.add(ticker);
            for (int i = 0; i < kOrders; ++i) {
                zelvoOrder o = placed(std::to_string(t * 1000 + i), book().nextID()).ticker(ticker);
                book().add(o);
                book().addAction();
                if (i % 3 == 0) parts.securities.setTime(ticker, 100000 + i);  // a save through the setters
                book().save();
                book().snapshot();
            }
        });
    }
    // a reader of the file meanwhile always finds a whole file
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            std::this_thread::yield();
            const auto load = protocol::loadOrderFile(filePath(), kToday);
            if (load.status == protocol::OrderFileStatus::Missing) continue;
            EXPECT_EQ(load.loadedCount(), load.headerCount);
            EXPECT_FALSE(load.truncated);
            EXPECT_FALSE(load.tickerBlockMissing);
        }
    });
    for (auto& th : threads) th.join();
    done = true;
    reader.join();

    const auto load = protocol::loadOrderFile(filePath(), kToday);
    ASSERT_EQ(load.status, protocol::OrderFileStatus::Read);
    ASSERT_EQ(load.contents.orders.size(), static_cast<std::size_t>(kThreads * kOrders));
    EXPECT_EQ(load.contents.countActions, kThreads * kOrders);
    EXPECT_EQ(load.contents.tickers.size(), static_cast<std::size_t>(kThreads));
    std::set<std::string> ids;
    std::set<int> localIds;
    for (const auto& o : load.contents.orders) {
        ids.insert(o.ordId);
        localIds.insert(o.localId);
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kOrders));
    EXPECT_EQ(localIds.size(), static_cast<std::size_t>(kThreads * kOrders));  // nextID never repeats
}
