// The instrument list: lookups, registration, setters and their saves, trading switches and the
// checks an order must pass.
#include <gtest/gtest.h>

#include <map>

#include "plugin/base/ticker.h"
#include "plugin/orders/securities.h"
#include "plugin/testing/fake_site.h"
#include "plugin/testing/orders/order_parts.h"
#include "plugin/testing/statement_xml.h"
#include "plugin/testing/work_folder.h"

using namespace zelvo;
using test::FakeSite;
using test::numberValue;

namespace {

// Fixture for the list tests. The observer is set in the constructor, so every save the list makes
// during a test adds one to `saves`; tests that measure saves set the counter back to 0 just
// before the call they check.
class SecuritiesTest : public ::testing::Test, public test::PartsFixture<test::OrderParts> {
protected:
    SecuritiesTest() : PartsFixture("securities") {
        parts.securities.setSaveObserver([this] { ++saves; });
    }
    Securities& list() { return parts.securities; }
    // Counts saves since the last reset; only the test that sets it back to 0 gives the number a
    // meaning per call.
    int saves = 0;
};

}  // namespace

// A single check decides which tickers may enter. Twenty characters pass and twenty-one fail.
// Bytes above 0x7F, a leading underscore and a leading caret are accepted. Blanks, quotes, angle
// brackets, ampersands, control characters, DEL and edge spaces are refused.
TEST(TickerCheck, OneRuleForEveryTickerThatEnters) {
    for (const char* good : {"KGHM", "FW20H26", "WIG20", "A", "12345678901234567890", "\xc5\xbbYWIEC", "_ALL", "^WIG"})
        EXPECT_TRUE(validTicker(good)) << good;
    // The NUL entry is built with an explicit length of 3 because a plain literal would end at the
    // NUL and test only "A".
    const std::string bad[] = {"",      "A B",  "A\"B", "A'B", "A<B", "A&B",  "A\tB",
                               "A\rB",  "A\nB", std::string("A\0B", 3), "A\x7f", " AB",
                               "AB ",   "123456789012345678901"};
    for (const auto& t : bad) {
        EXPECT_FALSE(validTicker(t)) << t;
        // Every refused ticker yields kBadParameter from tickerError, and an accepted one yields
        // 0, as the next line shows.
        EXPECT_EQ(tickerError(t), err::kBadParameter) << t;
    }
    EXPECT_EQ(tickerError("KGHM"), 0);
    EXPECT_EQ(upperTicker("kghm-pa.1"), "KGHM-PA.1");
    EXPECT_EQ(upperTicker("\xc5\xbcywiec"), "\xc5\xbcYWIEC");  // only ASCII letters change
    // upperTicker cuts its result to 29 characters: 35 letters 'a' come back as 29 letters 'A'.
    // That is longer than the 20 that validTicker accepts.
    EXPECT_EQ(upperTicker(std::string(35, 'a')), std::string(29, 'A'));
}

// findSecurity answers the index in order of registration, or -1 when the ticker is unknown. find
// answers the record itself. Both match letters without regard to case.
TEST_F(SecuritiesTest, LookupsIgnoreTheCaseOfLetters) {
    ASSERT_TRUE(list().add("ABC"));
    ASSERT_TRUE(list().add("fw20"));
    EXPECT_EQ(list().findSecurity("abc"), 0);
    EXPECT_EQ(list().findSecurity("AbC"), 0);
    EXPECT_EQ(list().findSecurity("FW20"), 1);
    EXPECT_EQ(list().findSecurity("ABCD"), -1);
    // The record keeps the spelling it was registered with ("fw20"), whatever case the lookup
    // used.
    EXPECT_EQ(list().find("Fw20")->name, "fw20");
    // a known ticker in another case is the same record
    EXPECT_EQ(list().add("abc")->name, "ABC");
    // Adding "abc" made no new record, so the count stays at the two distinct tickers.
    EXPECT_EQ(list().count(), 2);
    EXPECT_EQ(list().securityAt(1)->name, "fw20");
    // An index equal to the count, or a negative index, gives no record rather than reading past
    // the ends.
    EXPECT_FALSE(list().securityAt(2));
    EXPECT_FALSE(list().securityAt(-1));
}

// findOrAddSecurity registers an unknown ticker but answers null for that call. Only a later call
// returns the record. Because the first call registered "KGHM", the second call with "kghm" finds
// that spelling.
TEST_F(SecuritiesTest, RegistrationDefaultsAndFindOrAdd) {
    // unknown before the call: registered, answered as none
    EXPECT_FALSE(list().findOrAddSecurity("KGHM"));
    auto r = list().findOrAddSecurity("kghm");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "KGHM");
    EXPECT_EQ(r->trading, 0);
    EXPECT_EQ(r->chartID, 0);
    EXPECT_EQ(r->interval, 0);
    EXPECT_EQ(r->side, 0);
    EXPECT_EQ(r->time, 0);
    EXPECT_EQ(r->reverse, 0);
    EXPECT_EQ(r->date, 0);
    // Unlike the other fields, sessionState starts at -1, not 0.
    EXPECT_EQ(r->sessionState, -1);
    // The default 31 is bits 1, 2, 4, 8 and 16 together. The validateOrder table below shows these
    // bits switch the chart, interval, time, reverse and date checks, so a new record has every
    // check on.
    EXPECT_EQ(r->security, 31);
    // A log entry follows its stamp with "] " and ends with CRLF. The two spaces before the ticker
    // are part of the expected text.
    EXPECT_NE(logText().find("] Dodano walor  KGHM\r\n"), std::string::npos) << logText();
    EXPECT_EQ(list().count(), 1);
}

// Empty and refused tickers must leave the list untouched whichever entry point is used: add,
// findOrAddSecurity or restore. The count stays 0 at the end.
TEST_F(SecuritiesTest, EmptyAndUnusableTickersRegisterNothing) {
    // The second argument is a label for the log. An empty ticker with a label logs an error that
    // names the label, and the call answers -1.
    EXPECT_EQ(list().findSecurity("", "getTime"), -1);
    EXPECT_NE(logText().find("] Błąd nazwy waloru  getTime\r\n"), std::string::npos) << logText();
    EXPECT_FALSE(list().add(""));
    EXPECT_FALSE(list().findOrAddSecurity(""));
    for (const char* bad : {"A B", "A\"B", "A<B", "A&B", "A\x01", "123456789012345678901"}) {
        EXPECT_FALSE(list().add(bad)) << bad;
        EXPECT_FALSE(list().findOrAddSecurity(bad)) << bad;
        EXPECT_FALSE(list().restore(bad, 1, 1, 0, 0, 20261214)) << bad;
    }
    EXPECT_EQ(list().count(), 0);
    // an empty label logs nothing
    const auto before = logText();
    EXPECT_EQ(list().findSecurity(""), -1);
    EXPECT_EQ(logText(), before);
}

// The table shows which setters save. setTime, setDate and setSide save on every call, even for an
// unknown ticker or an unchanged value. setReverse and setInterval save only when a known record
// really changes. setTrading, resetSecurity, update and restore never save.
TEST_F(SecuritiesTest, WhichSettersSave) {
    // These starting values make the "same value" rows for setReverse (1) and setInterval (60)
    // really unchanged.
    list().add("ABC");
    list().update("ABC", [](SecurityInfo& s) {
        s.reverse = 1;
        s.interval = 60;
    });
    struct Case {
        const char* name;
        std::function<void(Securities&)> call;
        int saves;
    } cases[] = {
        {"setTime known", [](Securities& s) { s.setTime("abc", 101500); }, 1},
        {"setTime unknown", [](Securities& s) { s.setTime("XYZ", 101500); }, 1},
        {"setDate known", [](Securities& s) { s.setDate("ABC", 20261214); }, 1},
        {"setDate unknown", [](Securities& s) { s.setDate("XYZ", 20261214); }, 1},
        {"setSide known", [](Securities& s) { s.setSide("ABC", 2); }, 1},
        {"setSide same value", [](Securities& s) { s.setSide("ABC", 2); }, 1},
        {"setSide unknown", [](Securities& s) { s.setSide("XYZ", 1); }, 1},
        {"setReverse same value", [](Securities& s) { s.setReverse("ABC", 1); }, 0},
        {"setReverse changed", [](Securities& s) { s.setReverse("ABC", 0); }, 1},
        {"setReverse unknown", [](Securities& s) { s.setReverse("XYZ", 1); }, 0},
        {"setInterval same value", [](Securities& s) { s.setInterval("ABC", 60); }, 0},
        {"setInterval changed", [](Securities& s) { s.setInterval("ABC", 300); }, 1},
        {"setInterval unknown", [](Securities& s) { s.setInterval("XYZ", 300); }, 0},
        {"setTrading", [](Securities& s) { s.setTrading("ABC", 1); }, 0},
        {"setTrading _ALL", [](Securities& s) { s.setTrading("_ALL", 0); }, 0},
        {"resetSecurity", [](Securities& s) { s.resetSecurity("ABC"); }, 0},
        {"update", [](Securities& s) { s.update("ABC", [](SecurityInfo& r) { r.chartID = 3; }); }, 0},
        {"restore", [](Securities& s) { s.restore("DEF", 1, 1, 0, 0, 1); }, 0},
    };
    // The rows run in order against one shared list. So "setSide same value" follows the row that
    // set 2, and "setReverse changed" follows the row that kept 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saves = 0;
        c.call(list());
        EXPECT_EQ(saves, c.saves);
    }
    // The values after the table come from the last change of each field on the known record.
    auto r = list().find("ABC");
    EXPECT_EQ(r->time, 101500);
    EXPECT_EQ(r->date, 20261214);
    EXPECT_EQ(r->side, 2);
    EXPECT_EQ(r->reverse, 0);
    EXPECT_EQ(r->interval, 300);
    // None of the setters registered the unknown ticker, even those that saved for it.
    EXPECT_FALSE(list().find("XYZ"));
    EXPECT_EQ(list().getTime("abc"), 101500);
    // For an unknown ticker, getTime and getTrading both answer 0 rather than an error.
    EXPECT_EQ(list().getTime("XYZ"), 0);
    EXPECT_EQ(list().getTrading("XYZ"), 0);
}

// setTrading works for one ticker, or for every record through the exact name "_ALL". The
// per-ticker log line shows the ticker as the caller spelled it ("aaa" at the second call).
TEST_F(SecuritiesTest, TradingSwitchForAllAndForOne) {
    for (const char* t : {"AAA", "BBB", "_all"}) list().add(t);
    list().setTrading("AAA", 1);
    EXPECT_EQ(list().getTrading("aaa"), 1);
    EXPECT_NE(logText().find("] Trading AAA włączony \r\n"), std::string::npos) << logText();
    list().setTrading("aaa", -1);
    EXPECT_NE(logText().find("] Trading aaa wyłączony \r\n"), std::string::npos) << logText();

    // "_ALL" with 2 (the panel sets the chosen tickers one by one) changes no flag
    list().setTrading("_ALL", 2);
    EXPECT_EQ(list().getTrading("AAA"), -1);
    EXPECT_EQ(list().getTrading("BBB"), 0);
    EXPECT_NE(logText().find("] Trading włączony dla wybranych walorów \r\n"), std::string::npos);

    struct Case {
        int value;
        const char* log;
    } cases[] = {
        {-1, "Trading kontrolowany poprzez AFL"},
        {1, "Trading dla wszystkich walorów włączony"},
        {0, "Trading dla wszystkich walorów wyłączony"},
    };
    // For -1, 1 and 0, "_ALL" writes the value into every record, including the one registered as
    // "_all", and each value logs its own line.
    for (const auto& c : cases) {
        list().setTrading("_ALL", c.value);
        for (const auto& r : list().list()) EXPECT_EQ(r.trading, c.value) << r.name;
        EXPECT_NE(logText().find(std::string("] ") + c.log + " \r\n"), std::string::npos) << c.log;
    }

    // "_all" in lower case is a ticker like any other
    list().setTrading("_all", 1);
    EXPECT_EQ(list().getTrading("_ALL"), 1);
    EXPECT_EQ(list().getTrading("AAA"), 0);
    EXPECT_EQ(list().getTrading("BBB"), 0);

    // an unknown ticker changes nothing
    list().setTrading("CCC", 1);
    EXPECT_FALSE(list().find("CCC"));
}

// resetSecurity answers 0 for a known or an unknown ticker. Only the log tells them apart, and the
// unknown ticker is not registered (the count stays 1).
TEST_F(SecuritiesTest, ResetSecurityClearsTheBitsOfAKnownTicker) {
    list().add("ABC");
    EXPECT_EQ(list().resetSecurity("abc"), 0);
    EXPECT_EQ(list().find("ABC")->security, 0);
    // The log names the ticker as passed ("abc"), not as stored.
    EXPECT_NE(logText().find("] Usunięto wszystkie zabezpiecznia dla abc\r\n"), std::string::npos) << logText();
    EXPECT_EQ(list().resetSecurity("XYZ"), 0);
    EXPECT_NE(logText().find("] XYZ nie podlega autotradingowi\r\n"), std::string::npos) << logText();
    EXPECT_EQ(list().count(), 1);
}

// restore registers a new ticker or overwrites time, side, reverse, interval and date on a known
// one. On that known ticker, trading and security keep the values they had (0 and 31 here).
TEST_F(SecuritiesTest, ChangeOfDayRestoreAndClear) {
    list().restore("ABC", 101500, 1, 1, 60, 20261213);
    list().restore("abc", 111500, 2, 0, 300, 20261214);  // a known ticker is updated
    list().restore("DEF", 93000, 2, 0, 0, 20261213);
    ASSERT_EQ(list().count(), 2);
    auto r = list().find("ABC");
    EXPECT_EQ(r->time, 111500);
    EXPECT_EQ(r->side, 2);
    EXPECT_EQ(r->reverse, 0);
    EXPECT_EQ(r->interval, 300);
    EXPECT_EQ(r->date, 20261214);
    EXPECT_EQ(r->trading, 0);
    EXPECT_EQ(r->security, 31);

    // clearOrderTimes zeroes the time of every record, logs each ticker with the time it had, and
    // leaves the dates as they were.
    list().clearOrderTimes();
    for (const auto& s : list().list()) EXPECT_EQ(s.time, 0);
    EXPECT_NE(logText().find("] ABC 111500\r\n"), std::string::npos);
    EXPECT_NE(logText().find("] DEF 93000\r\n"), std::string::npos);
    EXPECT_EQ(list().find("DEF")->date, 20261213);

    // update answers false for an unknown ticker and runs the callback only on a record it found.
    EXPECT_FALSE(list().update("XYZ", [](SecurityInfo& s) { s.trading = 1; }));
    EXPECT_TRUE(list().update("def", [](SecurityInfo& s) {
        s.trading = 1;
        s.name = "renamed";
    }));
    // After the callback assigned a new name, "DEF" still finds the record and its trading change
    // is kept.
    EXPECT_EQ(list().find("DEF")->trading, 1);

    // clear removes every record, so the count is 0 and lookups fail.
    list().clear();
    EXPECT_EQ(list().count(), 0);
    EXPECT_FALSE(list().find("ABC"));
}

// ---------------------------------------------------------------------------------------------
// validateOrder: one table, the first failing check wins.

namespace {

// Dates are whole numbers in year, month, day order. Each case sets the list's current date to
// kToday.
constexpr int kToday = 20261214;
constexpr int kYesterday = 20261213;

// Values copied into the registered record before the call. The defaults pass every check: trading
// on, all five check bits set, and no chart, interval, side or time recorded.
struct Record {
    int trading = 1, chartID = 0, interval = 0, side = 0, time = 0, reverse = 0, date = 0, security = 31;
};

// The default order passes everything: ACC1 is the one account parsed from the statement, the
// quantity is positive and the date is today.
struct Order {
    const char* account = "ACC1";
    const char* ticker = "ABC";
    int quantity = 10;
    int date = kToday;
    int time = 100000;
    int side = 1;
};

// Answers the fake host gives to Interval, Status and GetChartID. Any other name gets 0.
struct Chart {
    int interval = 60;
    int action = 1;  // Status("action")
    int id = 5;
};

// registered false means ABC is not added before the call, so validateOrder meets an unknown
// ticker. A null `logged` skips the log check.
struct ValidationCase {
    const char* name;
    bool registered;
    Record record;
    Order order;
    int testFlags;
    Chart chart;
    int expected;
    const char* logged;  // the log line after its stamp (an empty detail leaves a blank), or nullptr
};

// rec and ord start from the passing defaults and change only the named fields, so each row
// differs from "all pass" by exactly those fields.
Record rec(std::function<void(Record&)> f) {
    Record r;
    f(r);
    return r;
}
Order ord(std::function<void(Order&)> f) {
    Order o;
    f(o);
    return o;
}
Chart chartOf(int interval, int action, int id) { return Chart{interval, action, id}; }

}  // namespace

// The checks run in this order: record, trading, reverse, interval, time, chart, date, quantity,
// account. Each "before an X failure" row also breaks the next check, to show the earlier one
// answers first. The log texts show the values compared, such as 100000 against 120000, and 7
// against 5.
TEST(ValidateOrder, FirstFailingCheckWins) {
    const Record plain;
    const Order order;
    const Chart chart;
    const ValidationCase cases[] = {
        {"all pass", true, plain, order, 0, chart, 0, nullptr},
        // 1: no record before the order
        {"unregistered ticker, everything else wrong too", false, plain,
         ord([](Order& o) { o.quantity = 0; o.account = "NOPE"; o.date = kYesterday; }), 0, chart,
         err::kNoSecurity, "Walidacja. Nie można znaleźć security dla:  ABC"},
        // 2: trading flag
        {"trading 0 before a reverse failure", true, rec([](Record& r) { r.trading = 0; r.reverse = 1; r.side = 1; }),
         order, 0, chart, err::kTradingOff, "Autotrading wyłączony dla ABC"},
        {"trading -1", true, rec([](Record& r) { r.trading = -1; }), order, 0, chart, err::kTradingOff, nullptr},
        // 3: reverse only
        {"reverse, same side, before an interval failure", true,
         rec([](Record& r) { r.reverse = 1; r.side = 1; r.interval = 300; }), order, 0, chart, err::kNotReverse,
         "Kierunek zlecenia identyczny z poprzednim dla ABC"},
        {"reverse, opposite side", true, rec([](Record& r) { r.reverse = 1; r.side = 2; }), order, 0, chart, 0, nullptr},
        {"reverse, bit 8 clear", true, rec([](Record& r) { r.reverse = 1; r.side = 1; r.security = 31 & ~8; }), order,
         0, chart, 0, nullptr},
        {"same side without reverse", true, rec([](Record& r) { r.side = 1; }), order, 0, chart, 0, nullptr},
        // 4: declared interval
        {"interval 300 on a 60 chart, before a time failure", true,
         rec([](Record& r) { r.interval = 300; r.time = 120000; r.date = kToday; }), order, 0, chart,
         err::kWrongInterval, "Zmieniono interwał dla ABC"},
        {"interval check off", true, rec([](Record& r) { r.interval = 300; r.security = 31 & ~2; }), order, 0, chart, 0,
         nullptr},
        {"interval matches", true, rec([](Record& r) { r.interval = 60; }), order, 0, chart, 0, nullptr},
        {"tick interval matches", true, rec([](Record& r) { r.interval = -100; }), order, 0, chartOf(-100, 1, 5), 0,
         nullptr},
        // 5: time of the last order
        {"older than the last order of today, before a chart failure", true,
         rec([](Record& r) { r.time = 120000; r.date = kToday; r.interval = 60; r.chartID = 9; }), order, 0, chart,
         err::kStaleTime, "Czas zlecenia starszy [100000] niż poprzedniej transakcji [120000] dla ABC. Interwał 60 "},
        {"last order date 0 counts as today", true, rec([](Record& r) { r.time = 120000; }), order, 0, chart,
         err::kStaleTime, nullptr},
        {"last order of another day", true, rec([](Record& r) { r.time = 120000; r.date = kYesterday; }), order, 0,
         chart, 0, nullptr},
        {"test mode compares whatever the day", true, rec([](Record& r) { r.time = 120000; r.date = kYesterday; }),
         order, kTestFlagTest, chart, err::kStaleTime, nullptr},
        {"same time passes", true, rec([](Record& r) { r.time = 100000; r.date = kToday; }), order, 0, chart, 0,
         nullptr},
        {"daily interval never refuses", true,
         rec([](Record& r) { r.time = 120000; r.date = kToday; r.interval = 86400; }), order, 0,
         chartOf(86400, 1, 5), 0, nullptr},
        {"time check off", true, rec([](Record& r) { r.time = 120000; r.security = 31 & ~4; }), order, 0, chart, 0,
         nullptr},
        // 6: chart binding
        {"bound to another chart, before a date failure", true, rec([](Record& r) { r.chartID = 7; }),
         ord([](Order& o) { o.date = kYesterday; }), 0, chart, err::kWrongChartID, "ABC Nieprawidłowy ChartID 7 5 "},
        {"bound, formula not on a chart", true, rec([](Record& r) { r.chartID = 7; }), order, 0, chartOf(60, 2, 7),
         err::kWrongChartID, "ABC Nieprawidłowy ChartID 7 0 "},
        {"bound to this chart", true, rec([](Record& r) { r.chartID = 5; }), order, 0, chart, 0, nullptr},
        {"chart check off", true, rec([](Record& r) { r.chartID = 7; r.security = 31 & ~1; }), order, 0, chart, 0,
         nullptr},
        // 7: order date
        {"order of another day, before a quantity failure", true, plain,
         ord([](Order& o) { o.date = kYesterday; o.quantity = 0; }), 0, chart, err::kStaleDate,
         "Niezgodne daty: 20261213 20261214 ABC"},
        {"date check in test mode", true, plain, ord([](Order& o) { o.date = kYesterday; }), kTestFlagTest, chart, 0,
         nullptr},
        {"date check off", true, rec([](Record& r) { r.security = 31 & ~16; }), ord([](Order& o) { o.date = kYesterday; }),
         0, chart, 0, nullptr},
        // 8: quantity
        {"quantity 0, before an account failure", true, plain,
         ord([](Order& o) { o.quantity = 0; o.account = "NOPE"; }), 0, chart, err::kBadParameter,
         "Brak nazwy waloru w zleceniu lub liczba papierów w zleceniu <= 0 "},
        {"quantity -5", true, plain, ord([](Order& o) { o.quantity = -5; }), 0, chart, err::kBadParameter, nullptr},
        // 9: account
        {"unknown account", true, plain, ord([](Order& o) { o.account = "NOPE"; }), 0, chart, err::kUnknownAccount,
         "Nie można znaleźć rachunku dla ABC"},
        {"account differs in case", true, plain, ord([](Order& o) { o.account = "acc1"; }), 0, chart,
         err::kUnknownAccount, nullptr},
        {"empty account", true, plain, ord([](Order& o) { o.account = ""; }), 0, chart, err::kUnknownAccount, nullptr},
        {"ticker in another case", true, plain, ord([](Order& o) { o.ticker = "abc"; }), 0, chart, 0, nullptr},
    };
    // The host fake is one shared instance. Resetting it at the start and the end of each case
    // keeps one row's responder and calls out of the next.
    auto& site = FakeSite::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.reset();
        {
            std::lock_guard lock(site.mutex);
            // The chart is copied so the responder holds its own values rather than a reference
            // into the loop variable.
            const Chart ch = c.chart;
            site.responder = [ch](const FakeSite::Call& call) {
                if (call.name == "Interval") return numberValue(float(ch.interval));
                if (call.name == "Status") return numberValue(float(ch.action));
                if (call.name == "GetChartID") return numberValue(float(ch.id));
                return numberValue(0);
            };
        }
        // A fresh fixture per row starts with an empty list and an empty log, so log finds and
        // record indexes belong to this row alone.
        test::PartsFixture<test::OrderParts> f("validate");
        f.parts.host.set(site.interface());
        f.parts.currentDate = kToday;
        f.parts.testFlags = c.testFlags;
        f.parts.accounts.parseStatements(
            test::notificationXml({test::statementXml("ACC1", "N", "M", {})}));
        if (c.registered) {
            ASSERT_TRUE(f.parts.securities.add("ABC"));
            const Record r = c.record;
            // All eight fields are copied, so the defaults from add play no part in the outcome.
            f.parts.securities.update("ABC", [r](SecurityInfo& s) {
                s.trading = r.trading;
                s.chartID = r.chartID;
                s.interval = r.interval;
                s.side = r.side;
                s.time = r.time;
                s.reverse = r.reverse;
                s.date = r.date;
                s.security = r.security;
            });
        }
        // A copy taken before the call lets the test compare trading and time afterwards and show
        // that validation wrote nothing into the record.
        const auto before = f.parts.securities.list();
        const Order& o = c.order;
        EXPECT_EQ(f.parts.securities.validateOrder(o.account, o.ticker, o.quantity, o.date, o.time, o.side),
                  c.expected);
        // Expected texts that end in a space come from an empty detail after the message.
        if (c.logged) {
            EXPECT_NE(f.logText().find(std::string("] ") + c.logged + "\r\n"), std::string::npos) << f.logText();
        }
        // the checks change no record (an unknown ticker is only registered)
        if (c.registered) {
            auto after = f.parts.securities.list();
            ASSERT_EQ(after.size(), before.size());
            EXPECT_EQ(after[0].trading, before[0].trading);
            EXPECT_EQ(after[0].time, before[0].time);
        } else {
            EXPECT_TRUE(f.parts.securities.find("ABC"));
        }
        site.reset();
    }
}

// Interval is asked only when the record declares an interval and bit 2 is set. Status and
// GetChartID are asked whenever the chart check is reached, even with no bits and a zero quantity,
// because quantity comes later. A trading refusal asks nothing.
TEST(ValidateOrder, AskTheHostOnlyWhereTheChecksNeedIt) {
    auto& site = FakeSite::instance();
    struct Case {
        const char* name;
        Record record;
        int quantity;
        std::vector<std::string> calls;
    } cases[] = {
        {"no interval declared", Record{}, 10, {"Status", "GetChartID"}},
        {"interval declared", rec([](Record& r) { r.interval = 60; }), 10, {"Interval", "Status", "GetChartID"}},
        {"interval check off", rec([](Record& r) { r.interval = 60; r.security = 0; }), 10, {"Status", "GetChartID"}},
        // the chart ID is asked for every order that reaches its check, whatever the bits
        {"no protections", rec([](Record& r) { r.security = 0; }), 0, {"Status", "GetChartID"}},
        {"refused before the chart check", rec([](Record& r) { r.trading = 0; }), 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.reset();
        {
            std::lock_guard lock(site.mutex);
            site.responder = [](const FakeSite::Call& call) {
                // 60 for Interval matches the declared interval of 60. Every other question
                // answers 1.
                return numberValue(call.name == "Interval" ? 60.0f : 1.0f);
            };
        }
        test::PartsFixture<test::OrderParts> f("validatecalls");
        f.parts.host.set(site.interface());
        f.parts.currentDate = kToday;
        f.parts.securities.add("ABC");
        const Record r = c.record;
        f.parts.securities.update("ABC", [r](SecurityInfo& s) {
            s.trading = r.trading;
            s.interval = r.interval;
            s.security = r.security;
        });
        // The result is not checked here; only the sequence of host questions matters, and no
        // accounts are parsed because the account check comes last.
        f.parts.securities.validateOrder("ACC1", "ABC", c.quantity, kToday, 100000, 1);
        std::vector<std::string> names;
        {
            std::lock_guard lock(site.mutex);
            // The calls are copied under the fake's mutex, then compared outside it.
            for (auto& call : site.calls) names.push_back(call.name);
        }
        EXPECT_EQ(names, c.calls);
        site.reset();
    }
}

// The first order for an unknown ticker registers it with trading 0 and is refused with
// kNoSecurity. The second meets that flag. Once trading is 1, the order passes, since a time of 0
// equals the record's time of 0.
TEST(ValidateOrder, NewTickerIsRefusedThenMeetsItsTradingFlag) {
    auto& site = FakeSite::instance();
    site.reset();
    test::PartsFixture<test::OrderParts> f("validatenew");
    f.parts.host.set(site.interface());
    f.parts.currentDate = kToday;
    f.parts.accounts.parseStatements(test::notificationXml({test::statementXml("ACC1", "N", "M", {})}));
    EXPECT_EQ(f.parts.securities.validateOrder("ACC1", "NEW", 10, kToday, 0, 1), err::kNoSecurity);
    EXPECT_EQ(f.parts.securities.validateOrder("ACC1", "NEW", 10, kToday, 0, 1), err::kTradingOff);
    f.parts.securities.setTrading("NEW", 1);
    {
        std::lock_guard lock(site.mutex);
        site.answerNumber = 1;  // Status("action") 1, chart ID 1; the record is not bound
    }
    EXPECT_EQ(f.parts.securities.validateOrder("ACC1", "NEW", 10, kToday, 0, 1), 0);
    // a ticker that may not be kept is never registered and so never passes
    EXPECT_EQ(f.parts.securities.validateOrder("ACC1", "A B", 10, kToday, 0, 1), err::kNoSecurity);
    // The second call repeats the first: the invalid ticker was not registered, so it never
    // reaches the trading check.
    EXPECT_EQ(f.parts.securities.validateOrder("ACC1", "A B", 10, kToday, 0, 1), err::kNoSecurity);
    site.reset();
}
