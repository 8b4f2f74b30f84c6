// What a load of the order book writes to the log and queues for the panel, byte for byte: the
// load's entries reach the file in one append, and the bytes and lines must stay those of one
// entry at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/testing/orders/order_parts.h"
#include "plugin/testing/work_folder.h"

using namespace zelvo;

namespace {

constexpr int kToday = 20261214;

const std::string kHeader = "2 20261214 3\r\n";
const std::string kOrders =
    "24539 2 101 ACC1 ABC 1 12.5000 0.0000 100 0 1 20261214 101500 20261214 \r\n"
    "24539 4 102 ACC1 ABC 2 9.7500 0.0000 5 0 1 20261214 101600 20261214 \r\n";
const std::string kTickers = "Walory 1\r\nABC 101600 2 0 60 20261214\r\n";

const std::string P = "[26-12-14 09:00:00] ";  // the fixture's clock
const std::string kOrder1 = "ORDER 101  ABC  1 100 0 12.5000 0.0000 1 20261214 101500 24539 0 ";
const std::string kOrder2 = "ORDER 102  ABC  2 5 0 9.7500 0.0000 1 20261214 101600 24539 0 ";
const std::string kAdded = "LOG " + P + " Dodano walor  ABCX";
const std::string kLoaded = "LOG " + P + " Wczytano 2 aktualne zlecenia X";

// Each ORDER line is logged twice: by the report and as a queued command line.
std::string ordersLogged() {
    return P + kOrder1 + " \r\n" + P + kOrder1 + " \r\n" + P + kOrder2 + " \r\n" + P + kOrder2 + " \r\n";
}

}  // namespace

TEST(OrderBookLoadLog, TheLoadWritesTheSameBytesAndLinesAsOneEntryAtATime) {
    struct Case {
        const char* name;
        int logLevel;
        std::string file;
        std::string log;                 // what the load appends to "KivAmi.log"
        std::vector<std::string> lines;  // what it queues for the panel
    } cases[] = {
        {"log level 2", 2, kHeader + kOrders + kTickers,
         P + "ACTIONS 3 \r\n" + ordersLogged() + P + "Dodano walor  ABC\r\n" + P + kAdded + " \r\n" + P +
             "Wczytano 2 aktualne zlecenia \r\n" + P + kLoaded + " \r\n",
         {"ACTIONS 3", kOrder1, kOrder2, kAdded, kLoaded}},
        {"log level 1: the file only", 1, kHeader + kOrders + kTickers,
         P + "ACTIONS 3 \r\n" + ordersLogged() + P + "Dodano walor  ABC\r\n" + P + "Wczytano 2 aktualne zlecenia \r\n",
         {"ACTIONS 3", kOrder1, kOrder2}},
        {"log level 0: nothing logged, the lines go all the same", 0, kHeader + kOrders + kTickers, "",
         {"ACTIONS 3", kOrder1, kOrder2}},
        {"a file of another day", 2, "2 20261213 3\r\n" + kOrders + kTickers, "", {}},
        {"no ticker block", 2, kHeader + kOrders,
         P + "ACTIONS 3 \r\n" + ordersLogged() + P + "Brak listy walorów! \r\n",
         {"ACTIONS 3", kOrder1, kOrder2, "Brak listy walorów!"}},
        {"shorter than its header", 2, "3 20261214 3\r\n" + kOrders, P + "ACTIONS 3 \r\n" + ordersLogged(),
         {"ACTIONS 3", kOrder1, kOrder2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PartsFixture<test::OrderParts> f("load-log");
        f.parts.currentDate = kToday;
        f.parts.log.setLevel(c.logLevel);
        f.writeWorkFile("orders_list.txt", c.file);
        const std::string before = f.logText();
        const std::size_t queued = f.parts.panel.pendingCommands().size();
        f.parts.book.createAndLoad();
        EXPECT_EQ(f.logText().substr(before.size()), c.log);
        const auto all = f.parts.panel.pendingCommands();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(queued), all.end()), c.lines);
    }
}

TEST(OrderBookLoadLog, AnUnwritableLogDropsTheEntriesAndTheirLogLinesButNotTheOrders) {
    test::PartsFixture<test::OrderParts> f("load-log-unwritable");
    f.parts.currentDate = kToday;
    f.writeWorkFile("orders_list.txt", kHeader + kOrders + kTickers);
    // a folder where the log file should be: it cannot be opened
    std::filesystem::create_directory(f.dir.path() / "KivAmi.log");
    EXPECT_EQ(f.parts.book.createAndLoad(), 2);
    // the LOG lines of entries that never reached the file are dropped with them
    EXPECT_EQ(f.parts.panel.pendingCommands(), (std::vector<std::string>{"ACTIONS 3", kOrder1, kOrder2}));
}
