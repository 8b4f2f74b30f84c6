/*
 * Tests the order file and the in-memory order list. The file side covers `formatOrderFile`,
 * `parseOrderFile`, `saveOrderFile` and `loadOrderFile`. A file holds a header line with the order
 * count, the file date and the action count, then one line per order, then a "Walory" ticker
 * block; lines end in CRLF. Parsing applies the day and keep rules, and the load flags report a
 * missing ticker block, a short file or a wrong header count. The list side checks that the ID
 * lookups of `orderList` match a plain first-match scan after every kind of change, that its
 * cached file lines match fresh formatting, and that local IDs keep rising across loads and
 * clears.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <iterator>
#include <string>
#include <sys/resource.h>

#include "protocol/order_file.h"
#include "protocol/order_list.h"
#include "order_print.h"
#include "testsupport/temp_dir.h"

using namespace zelvo::protocol;
namespace fs = std::filesystem;

namespace {

// Dates are plain integers compared with the file's date and with each order's trade and order
// dates.
constexpr int kToday = 20261214;
constexpr int kYesterday = 20261213;

// `present` is a bit mask of which fields are set. The status bit is added here by hand because
// the status is assigned after `makeNewOrder`.
zelvoOrder order(const std::string& id, int localId, int tradeDate, int orderDate) {
    NewOrderFields f{"KGHM", "00-22", 1, 10, 101.25f, 0.0f, orderDate, 93000, 0};
    zelvoOrder o = makeNewOrder(f, localId, tradeDate);
    o.setText(orderBit::ordId, id);
    o.status = 1;
    o.present |= orderBit::status;
    return o;
}

// Local IDs 2 and 4 and an action count of 17 are checked by several tests. The second order
// differs in ordType so the two orders are distinguishable.
OrderFileContents sampleContents() {
    OrderFileContents c;
    c.date = kToday;
    c.countActions = 17;
    c.orders = {order("101", 2, kToday, kToday), order("102", 4, kToday, kToday)};
    c.orders[1].ordType = "E";
    c.orders[1].present |= orderBit::ordType;
    c.tickers = {{"KGHM", 93000, 1, 0, 300, kToday}, {"PKO", 0, 0, 1, -5, 0}};
    return c;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

TEST(OrderFile, SaveThenLoadGivesTheSameBook) {
    const fs::path path = zelvo::test::workDir() / kOrderFileName;
    const OrderFileContents saved = sampleContents();
    const OrderFileSave save = saveOrderFile(path, saved);
    ASSERT_TRUE(save.ok) << save.error;
    EXPECT_EQ(save.ordersWritten, 2);

    const std::string text = readFile(path);
    // Header example: 2 orders, the file date, then 17 actions, ending in CRLF.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "2 20261214 17\r\n");
    EXPECT_NE(text.find("\r\nWalory 2\r\nKGHM 93000 1 0 300 20261214\r\nPKO 0 0 1 -5 0\r\n"), std::string::npos);

    const OrderFileLoad load = loadOrderFile(path, kToday);
    // Read means the file is of today, so orders, tickers and the action count all come back equal
    // to what was saved.
    EXPECT_EQ(load.status, OrderFileStatus::Read);
    EXPECT_EQ(load.loadedCount(), 2);
    EXPECT_EQ(load.contents.date, kToday);
    EXPECT_EQ(load.contents.countActions, 17);
    EXPECT_EQ(load.contents.orders, saved.orders);
    EXPECT_EQ(load.contents.tickers, saved.tickers);
    EXPECT_FALSE(load.tickerBlockMissing || load.truncated || load.headerCountMismatch);

    // No temporary file stays behind.
    int files = 0;
    // The save went through a temporary file, and the test requires that only the final file
    // remains in the work folder.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(zelvo::test::workDir())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(OrderFile, LineEndsMayBeLfOnly) {
    // LF-only line ends are accepted. The ticker line's five numbers fill the TickerEntry fields
    // in order.
    const std::string text = "1 20261214 3\n2065 2 ABC 0 20261214 \nWalory 1\nABC 1 2 3 4 5\n";
    const OrderFileLoad load = parseOrderFile(text, kToday);
    ASSERT_EQ(load.contents.orders.size(), 1u);
    EXPECT_EQ(load.contents.orders[0].ticker, "ABC");
    ASSERT_EQ(load.contents.tickers.size(), 1u);
    EXPECT_EQ(load.contents.tickers[0], (TickerEntry{"ABC", 1, 2, 3, 4, 5}));
}

TEST(OrderFile, MissingAndEmptyFiles) {
    // A path with no file gives Missing; text with no bytes at all gives Empty.
    EXPECT_EQ(loadOrderFile(zelvo::test::workDir() / "none.txt", kToday).status, OrderFileStatus::Missing);
    EXPECT_EQ(parseOrderFile("", kToday).status, OrderFileStatus::Empty);
}

TEST(OrderFile, FileOfAnEarlierDay) {
    OrderFileContents c = sampleContents();
    c.date = kYesterday;
    c.orders[0].tradeDate = kToday;  // today's by its trade date
    c.orders[1].tradeDate = kYesterday;
    const std::string text = formatOrderFile(c);

    // The library takes nothing from it.
    const OrderFileLoad lib = parseOrderFile(text, kToday, OrderFileReader::Library);
    EXPECT_EQ(lib.status, OrderFileStatus::OtherDay);
    EXPECT_EQ(lib.loadedCount(), 0);
    EXPECT_EQ(lib.contents.countActions, 0);
    EXPECT_TRUE(lib.contents.orders.empty());
    EXPECT_TRUE(lib.contents.tickers.empty());

    // The panel counts 0 operations but still shows the orders of today.
    const OrderFileLoad panel = parseOrderFile(text, kToday, OrderFileReader::Panel);
    EXPECT_EQ(panel.status, OrderFileStatus::OtherDay);
    EXPECT_EQ(panel.contents.countActions, 0);
    ASSERT_EQ(panel.contents.orders.size(), 1u);
    EXPECT_EQ(panel.contents.orders[0].ordId, "101");
}

// Of five orders, two are kept. 202 has no trade date and today's order date, and 205 has a trade
// date after today. The trade date decides when present, so 201 goes even though its order date is
// today; 203 goes on its order date; 204 has neither date. That makes 3 dropped.
TEST(OrderFile, KeepRules) {
    OrderFileContents c = sampleContents();
    zelvoOrder tradeYesterdayOrderToday = order("201", 10, kYesterday, kToday);
    zelvoOrder noTradeDateOrderToday = order("202", 12, 0, kToday);
    noTradeDateOrderToday.present &= ~orderBit::tradeDate;
    zelvoOrder noTradeDateOrderYesterday = order("203", 14, 0, kYesterday);
    noTradeDateOrderYesterday.present &= ~orderBit::tradeDate;
    zelvoOrder neither = order("204", 16, 0, 0);
    neither.present &= ~(orderBit::tradeDate | orderBit::orderDate);
    zelvoOrder tradeTomorrow = order("205", 18, kToday + 1, kYesterday);
    c.orders = {tradeYesterdayOrderToday, noTradeDateOrderToday, noTradeDateOrderYesterday, neither, tradeTomorrow};

    const OrderFileLoad load = parseOrderFile(formatOrderFile(c), kToday);
    ASSERT_EQ(load.contents.orders.size(), 2u);
    EXPECT_EQ(load.contents.orders[0].ordId, "202");
    EXPECT_EQ(load.contents.orders[1].ordId, "205");
    EXPECT_EQ(load.droppedOrders, 3u);
    EXPECT_EQ(load.loadedCount(), 2);
}

TEST(OrderFile, ZeroOrdersThenTheTickerBlock) {
    // With a count of 0, the ticker block follows the header directly and the action count is
    // still taken.
    const OrderFileLoad load = parseOrderFile("0 20261214 5\r\nWalory 1\r\nABC 0 0 0 0 0\r\n", kToday);
    EXPECT_EQ(load.loadedCount(), 0);
    EXPECT_EQ(load.contents.countActions, 5);
    ASSERT_EQ(load.contents.tickers.size(), 1u);
    EXPECT_EQ(load.contents.tickers[0].ticker, "ABC");
}

TEST(OrderFile, MissingTickerBlockKeepsTheOrdersAndAsksForTheReport) {
    const std::string full = formatOrderFile(sampleContents());
    const std::string withoutBlock = full.substr(0, full.find("Walory"));
    // Cutting at "Walory" keeps the orders and sets `tickerBlockMissing`, but `loadedCount()` then
    // reports 0.
    const OrderFileLoad load = parseOrderFile(withoutBlock, kToday);
    EXPECT_TRUE(load.tickerBlockMissing);
    EXPECT_FALSE(load.truncated);
    EXPECT_EQ(load.contents.orders.size(), 2u);
    EXPECT_EQ(load.loadedCount(), 0);
    EXPECT_EQ(kNoTickerListText, "Brak listy walorów!");
}

TEST(OrderFile, FileShorterThanItsHeaderWithoutTickerBlock) {
    std::string text = formatOrderFile(sampleContents());
    text = text.substr(0, text.find("Walory"));
    // The sample count is the single digit 2, so replacing the first character sets the count
    // alone.
    text.replace(0, 1, "5");  // the header announces 5 orders, 2 follow
    // When the header announces more orders than the lines hold and no ticker block follows, this
    // is reported as truncated rather than as a missing block, and the two orders count as loaded.
    const OrderFileLoad load = parseOrderFile(text, kToday);
    EXPECT_TRUE(load.truncated);
    EXPECT_FALSE(load.tickerBlockMissing);
    EXPECT_EQ(load.loadedCount(), 2);
}

TEST(OrderFile, HeaderCountDisagreeingWithTheLines) {
    // With the ticker block present, a header count of 1 or 5 only sets `headerCountMismatch`.
    // Orders are taken from the lines up to the block, and the tickers are read intact.
    for (const char* count : {"1", "5"}) {
        std::string text = formatOrderFile(sampleContents());
        text.replace(0, 1, count);
        const OrderFileLoad load = parseOrderFile(text, kToday);
        EXPECT_TRUE(load.headerCountMismatch) << count;
        EXPECT_EQ(load.contents.orders.size(), 2u) << count;
        EXPECT_EQ(load.contents.tickers, sampleContents().tickers) << count;
    }
}

TEST(OrderFile, TickerBlockDetails) {
    // "Walory 4" is followed by three lines. The 26-letter name is cut to 20, missing numbers
    // become 0, and the empty line yields no entry.
    const std::string text =
        "0 20261214 0\r\nWalory 4\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ 1 2\r\n\r\nXYZ 9 8 7 6 5\r\n";
    const OrderFileLoad load = parseOrderFile(text, kToday);
    ASSERT_EQ(load.contents.tickers.size(), 2u);
    EXPECT_EQ(load.contents.tickers[0], (TickerEntry{"ABCDEFGHIJKLMNOPQRST", 1, 2, 0, 0, 0}));
    EXPECT_EQ(load.contents.tickers[1], (TickerEntry{"XYZ", 9, 8, 7, 6, 5}));

    // Bytes that are no character are cut at the limit like any other, never down to nothing.
    const std::string stray = "K" + std::string(25, '\xAD');
    const OrderFileLoad strayLoad = parseOrderFile("0 20261214 0\r\nWalory 1\r\n" + stray + " 1 2 3 4 5\r\n", kToday);
    ASSERT_EQ(strayLoad.contents.tickers.size(), 1u);
    EXPECT_EQ(strayLoad.contents.tickers[0], (TickerEntry{stray.substr(0, 20), 1, 2, 3, 4, 5}));

    // A ticker that could not be read back is not written.
    OrderFileContents c;
    c.date = kToday;
    // On writing, a name holding a space or an empty name is skipped, and the block count then
    // counts only the written lines.
    c.tickers = {{"A B", 1, 1, 1, 1, 1}, {"", 0, 0, 0, 0, 0}, {"C", 2, 2, 2, 2, 2}};
    EXPECT_EQ(formatOrderFile(c), "0 20261214 0\r\nWalory 1\r\nC 2 2 2 2 2\r\n");
}

TEST(OrderFile, FailedSaveLeavesThePreviousFileWhole) {
    const fs::path path = zelvo::test::workDir() / kOrderFileName;
    ASSERT_TRUE(saveOrderFile(path, sampleContents()).ok);
    const std::string before = readFile(path);

    // A book too big for the file size limit: the write stops half-way.
    OrderFileContents big = sampleContents();
    for (int i = 0; i < 200; ++i) {
        big.orders.push_back(order(std::to_string(9000 + i), 100 + 2 * i, kToday, kToday));
    }
    // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const OrderFileSave save = saveOrderFile(path, big);
    // The limit is restored straight after the save, before any expectation can end the test
    // early.
    setrlimit(RLIMIT_FSIZE, &saved);

    // A failed save reports zero orders written and names the file in its error. The earlier file
    // stays byte for byte, and no temporary file is left.
    EXPECT_FALSE(save.ok);
    EXPECT_EQ(save.ordersWritten, 0);
    EXPECT_NE(save.error.find("orders_list.txt"), std::string::npos) << save.error;
    EXPECT_EQ(readFile(path), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(zelvo::test::workDir())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(OrderFile, SaveIntoAFolderThatIsAFileFails) {
    // A regular file stands where the folder should be, so the save must fail with an error and
    // leave that file unchanged.
    const fs::path notAFolder = zelvo::test::workDir() / "plain";
    writeFile(notAFolder, "x");
    const OrderFileSave save = saveOrderFile(notAFolder / kOrderFileName, sampleContents());
    EXPECT_FALSE(save.ok);
    EXPECT_FALSE(save.error.empty());
    EXPECT_EQ(readFile(notAFolder), "x");
}

TEST(OrderFile, LoadedOrdersText) {
    // The noun form follows the count: one form for 1, another for 0 and 2 to 4, and a third from
    // 5.
    EXPECT_EQ(loadedOrdersText(0), "Wczytano 0 aktualne zlecenia");
    EXPECT_EQ(loadedOrdersText(1), "Wczytano 1 aktualne zlecenie");
    EXPECT_EQ(loadedOrdersText(4), "Wczytano 4 aktualne zlecenia");
    EXPECT_EQ(loadedOrdersText(5), "Wczytano 5 aktualnych zleceń");
}

TEST(OrderListBook, FindAddClearAndCount) {
    orderList list;
    zelvoOrder noId;
    // An order with only its local ID marked present, and with empty IDs.
    noId.present = orderBit::localId;
    list.Add(noId);
    zelvoOrder withId2 = order("101", 2, kToday, kToday);
    withId2.ordId2 = "X1";
    list.Add(withId2);
    list.Add(order("101", 4, kToday, kToday));

    // An empty ID never matches, even though an order with empty IDs is in the list. Duplicates
    // answer with the earliest order, and matching is exact and case-sensitive, so "10" and "x1"
    // find nothing.
    EXPECT_EQ(list.findByID(""), nullptr);  // the order without an ID is not found
    EXPECT_EQ(list.findByID2(""), nullptr);
    ASSERT_NE(list.findByID("101"), nullptr);
    EXPECT_EQ(list.findByID("101")->localId, 2);  // the first one
    EXPECT_EQ(list.findByID("10"), nullptr);
    ASSERT_NE(list.findByID2("X1"), nullptr);
    EXPECT_EQ(list.findByID2("x1"), nullptr);  // case counts

    // `Clear` resets the action count as well as the orders.
    list.setCountActions(3);
    list.addAction();
    EXPECT_EQ(list.countActions(), 4);
    list.Clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.countActions(), 0);
}

namespace {

// The rule a lookup must follow: the first order of the list with the ID, none for an empty one.
std::optional<std::size_t> firstMatch(const orderList& list, std::string zelvoOrder::*field, const std::string& id) {
    if (id.empty()) return std::nullopt;
    const auto& orders = list.orders();
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (orders[i].*field == id) return i;
    return std::nullopt;
}

void expectIndexFollowsTheRule(const orderList& list, const std::string& step) {
    // Probes fixed IDs, including the empty one and a lowercase "a", plus every ID in the list, so
    // both present and absent IDs are checked.
    std::set<std::string> ids = {"", "A", "B", "C", "D", "a", "X", "Y", "Z"};
    for (const zelvoOrder& o : list.orders()) {
        ids.insert(o.ordId);
        ids.insert(o.ordId2);
    }
    for (const std::string& id : ids) {
        EXPECT_EQ(list.positionOfID(id), firstMatch(list, &zelvoOrder::ordId, id)) << step << " ordId " << id;
        EXPECT_EQ(list.positionOfID2(id), firstMatch(list, &zelvoOrder::ordId2, id)) << step << " ordId2 " << id;
        const zelvoOrder* byId = list.findByID(id);
        const auto at = firstMatch(list, &zelvoOrder::ordId, id);
        // `findByID` must return the address of the element inside `orders()`, not a copy.
        EXPECT_EQ(byId, at ? &list.orders()[*at] : nullptr) << step << " findByID " << id;
    }
}

}  // namespace

TEST(OrderListBook, TheIdIndexAnswersTheFirstMatchWhateverTheChanges) {
    // (ordId, ordId2) of the orders as added: duplicates, empty IDs, one ID in both fields
    const std::vector<std::pair<std::string, std::string>> added = {
        {"A", ""}, {"", "X"}, {"B", "X"}, {"A", "Y"}, {"", ""}, {"C", "A"}, {"A", "X"}, {"D", "D"}};
    // then the changes, each checked: position, new ordId, new ordId2
    struct Change {
        std::size_t position;
        std::string ordId;
        std::string ordId2;
    };
    const std::vector<Change> changes = {
        {0, "B", ""},    // the first "A" goes: the next "A" answers
        {3, "A", "Y"},   // a merge that changes nothing
        {1, "A", "X"},   // an ID set where there was none, ahead of the others
        {6, "", ""},     // both IDs taken away
        {4, "Z", "Z"},   // the order without IDs gets both
        {2, "a", "X"},   // case counts: "a" is another ID
        {0, "A", "X"},   // back to the front
        {7, "", "X"},
    };
    // After every Add and every modify, the indexed lookups must agree with the scan, so any
    // change an index could miss is covered.
    orderList list;
    for (const auto& [id, id2] : added) {
        zelvoOrder o = order("", 2, kToday, kToday);
        o.ordId = id;
        o.ordId2 = id2;
        list.Add(o);
        expectIndexFollowsTheRule(list, "add " + id + "/" + id2);
    }
    for (const Change& c : changes) {
        // Changes go through `modify` so the list can update its ID index. The orders are never
        // edited through `orders()` directly.
        list.modify(c.position, [&c](zelvoOrder& o) {
            o.ordId = c.ordId;
            o.ordId2 = c.ordId2;
        });
        expectIndexFollowsTheRule(list, "change of " + std::to_string(c.position));
    }
    // a load replaces everything; a Clear empties it
    OrderFileContents loaded = sampleContents();
    // The first order is duplicated so the loaded list holds ID "101" twice, and the lookup must
    // still answer index 0.
    loaded.orders.push_back(loaded.orders.front());
    list.adoptLoaded(loaded);
    expectIndexFollowsTheRule(list, "load");
    list.Clear();
    expectIndexFollowsTheRule(list, "clear");
    EXPECT_EQ(list.findByID("A"), nullptr);
}

TEST(OrderListBook, CachedFileLinesFollowEveryChange) {
    orderList list;
    list.Add(order("101", 2, kToday, kToday));
    list.Add(order("102", 4, kToday, kToday));
    // `appendFileLines` returns the list's cached lines. `fresh` formats every order again with
    // `orderFileLine` and a CRLF, and each change must leave the two equal.
    const auto lines = [&list] {
        std::string out;
        list.appendFileLines(out);
        return out;
    };
    const auto fresh = [&list] {
        std::string out;
        for (const zelvoOrder& o : list.orders()) out += orderFileLine(o) + "\r\n";
        return out;
    };
    EXPECT_EQ(lines(), fresh());
    list.modify(1, [](zelvoOrder& o) { o.status = 2; });
    EXPECT_EQ(lines(), fresh());
    // Confirms the status set through `modify` shows up in the cached text, not just that both
    // texts agree.
    EXPECT_NE(lines().find(" 2 20261214 "), std::string::npos);
    list.Add(order("103", 6, kToday, kToday));
    EXPECT_EQ(lines(), fresh());
    list.adoptLoaded(sampleContents());
    EXPECT_EQ(lines(), fresh());
    list.Clear();
    EXPECT_EQ(lines(), "");
}

TEST(OrderListBook, LastIdStartsAboveTheLoadedOrders) {
    orderList list;
    // Local IDs are handed out in steps of 2, starting at 2.
    EXPECT_EQ(list.nextID(), 2);
    EXPECT_EQ(list.nextID(), 4);

    OrderFileContents c = sampleContents();
    c.orders[1].localId = 40;
    // After a load whose highest local ID is 40, the next new order gets 42.
    list.adoptLoaded(c);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(list.countActions(), 17);
    const zelvoOrder next = list.newOrder(NewOrderFields{"PKO", "00-22", 2, 1, 10.0f, 0.0f, kToday, 1, 0}, kToday);
    EXPECT_EQ(next.localId, 42);
    // `newOrder` builds the order and takes an ID but does not add it to the list.
    EXPECT_EQ(list.count(), 2u);  // a new order enters the list only through Add

    list.Clear();
    // `Clear` keeps the counter, so after 42 the next ID is 44.
    EXPECT_EQ(list.nextID(), 44);  // numbers already handed out stay used

    // `fileContents` packs the given date, the list's current orders (none after `Clear`) and the
    // tickers passed in.
    const OrderFileContents out = list.fileContents(kToday, {{"PKO", 1, 2, 0, 0, kToday}});
    EXPECT_EQ(out.date, kToday);
    EXPECT_TRUE(out.orders.empty());
    EXPECT_EQ(out.tickers.size(), 1u);
}
