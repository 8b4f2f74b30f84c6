// Queries of the formulas: mode, money, positions and a ticker's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugin/orders/accounts.h"
#include "plugin/testing/module/afl_fixture.h"
#include "plugin/testing/sample_order.h"
#include "protocol/zelvo_order.h"

using namespace zelvo;
using test::AflArg;
using test::PositionXml;
using test::statementXml;

namespace {

// Quiet NaN for numeric arguments that must be refused.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// 21 characters: refused as too long, both as a ticker and as an account number.
const std::string k21(21, 'A');

class AflQueries : public ::testing::Test, public test::AflFixture {
protected:
    // Every test runs on a chart whose ticker is in lower case; an empty ticker argument falls
    // back to it in upper case.
    AflQueries() : AflFixture("queries") { chart("kghm"); }
    // Registers a ticker and sets its trading flag directly (1, 0 or -1 in these tests).
    void trading(const std::string& ticker, int flag) {
        plugin.securities.add(ticker);
        plugin.securities.update(ticker, [flag](SecurityInfo& s) { s.trading = flag; });
    }
    // A shares account and a derivatives account with statements, prefixes loaded.
    void accounts() {
        // The prefix list names FW, so a ticker starting with it is looked up on the derivatives
        // account; the list is loaded before the statements.
        writeWorkFile("ListaDerywatow.txt", "FW\n");
        plugin.accounts.loadDerivatives();
        // The shares account's figures are space-grouped (1 250, 12 345.67) and it has a free
        // deposit entry; the derivatives account has cash only. The tests expect 1250, 12345.67
        // and 999.5 after parsing.
        statement(statementXml("00-22-111", "N", "M", {{"KGHM", "1 250", "20", "PL1"}, {"PKN", "5", "", ""}},
                               {{"Cash", "12 345.67"}, {"FreeDeposit", "999.5"}}));
        statement(statementXml("00-33-222", "N", "P", {{"FW20H26", "3", "1", ""}, {"KGHM", "7", "", ""}},
                               {{"Cash", "50"}}));
    }
};

}  // namespace

// The mode adds 1 for the test bit and 2 when the ticker's trading flag is 1; flags 0 and -1 add
// nothing and the trace bit is ignored. For example, the test bit with a trading-1 ticker gives 1
// + 2 = 3, and the same ticker without it gives 2.
TEST_F(AflQueries, ModeIsTheTestBitAndTheTradingFlag) {
    trading("ON", 1);
    trading("OFF", 0);
    trading("AFL", -1);
    struct Case {
        int testFlags;
        std::string ticker;
        float mode;
    } cases[] = {
        {kTestFlagTest, "on", 3},  {kTestFlagTest, "OFF", 1}, {kTestFlagTest, "AFL", 1},
        {0, "ON", 2},              {0, "off", 0},             {kTestFlagTest | kTestFlagTrace, "ON", 3},
        {kTestFlagTrace, "ON", 2}, {0, "", 0},  // the chart's ticker KGHM, registered now
        {kTestFlagTest, "NEW", 1},                            // unknown: registered, no trading part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticker + " " + std::to_string(c.testFlags));
        plugin.testFlags = c.testFlags;
        plugin.lastError.set(-7);
        EXPECT_EQ(number(afl::kivMode, {c.ticker}), c.mode);
        EXPECT_EQ(plugin.lastError.get(), -7);  // the mode is no success report
    }
    // Asking about an unknown ticker, or about the chart's ticker through an empty text, registers
    // it with no trading flag set, so a later flag change is seen by the next question.
    EXPECT_TRUE(plugin.securities.find("KGHM"));
    EXPECT_TRUE(plugin.securities.find("NEW"));
    // registered by the first question, so a second one sees its flag
    trading("NEW", 1);
    // Test bit plus trading flag 1 on the ticker the first question registered: 1 + 2 = 3.
    EXPECT_EQ(number(afl::kivMode, {"new"}), 3);
}

TEST_F(AflQueries, ModeRefusesATickerTheOtherFunctionsRefuse) {
    plugin.testFlags = kTestFlagTest;
    for (const std::string& bad : {k21, std::string("A B")}) {
        SCOPED_TRACE(bad);
        plugin.lastError.clear();
        // Over-long names and names with a space give kBadParameter as both result and lastError,
        // and nothing is registered.
        EXPECT_EQ(number(afl::kivMode, {bad}), err::kBadParameter);
        EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    }
    EXPECT_EQ(plugin.securities.count(), 0);
    // The too-long name is written to the log in full.
    EXPECT_NE(logText().find("Nazwa waloru " + k21 + " zbyt długa!"), std::string::npos);
}

// Cash and free deposit come from the statement, and an account without a FreeDeposit entry
// answers 0. An unknown or prefix-only account returns -9000000 with kUnknownAccount, while an
// account number that fails validation (too long or empty) returns kUnknownAccount itself.
TEST_F(AflQueries, CashAndFreeDeposit) {
    accounts();
    struct Case {
        afl::Handler fn;
        std::string account;
        float answer;
        int error;
    } cases[] = {
        {afl::kivCash, "00-22-111", 12345.67f, 0},
        {afl::kivFreeDeposit, "00-22-111", 999.5f, 0},
        {afl::kivCash, "00-33-222", 50, 0},
        {afl::kivFreeDeposit, "00-33-222", 0, 0},
        {afl::kivCash, "00-99-999", -9000000, err::kUnknownAccount},
        {afl::kivFreeDeposit, "00-99-999", -9000000, err::kUnknownAccount},
        {afl::kivCash, "00-22-11", -9000000, err::kUnknownAccount},  // exact match only
        {afl::kivCash, std::string(21, '1'), err::kUnknownAccount, err::kUnknownAccount},
        {afl::kivFreeDeposit, std::string(21, '1'), err::kUnknownAccount, err::kUnknownAccount},
        {afl::kivCash, "", err::kUnknownAccount, err::kUnknownAccount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        plugin.lastError.set(-5);
        EXPECT_EQ(number(c.fn, {c.account}), c.answer);
        EXPECT_EQ(plugin.lastError.get(), c.error);
    }
    // A rejected account number is logged, and the empty one appears as a run of spaces.
    EXPECT_NE(logText().find("Numer rachunku 111111111111111111111 nieprawidłowy!"), std::string::npos);
    EXPECT_NE(logText().find("Numer rachunku                      nieprawidłowy!"), std::string::npos);
}

// With no statement loaded, whether or not the prefixes are, every position function answers
// -9000000 with kUnknownAccount.
TEST_F(AflQueries, PositionsBeforeAnyStatement) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        if (started) plugin.accounts.loadDerivatives();
        for (auto fn : {afl::kivPositions, afl::kivBlockedPositions}) {
            plugin.lastError.clear();
            EXPECT_EQ(number(fn, {"KGHM"}), -9000000);
            EXPECT_EQ(plugin.lastError.get(), err::kUnknownAccount);
        }
        for (auto fn : {afl::kivPositionsAcc, afl::kivBlockedPositionsAcc}) {
            plugin.lastError.clear();
            EXPECT_EQ(number(fn, {"KGHM", "00-22-111"}), -9000000);
            EXPECT_EQ(plugin.lastError.get(), err::kUnknownAccount);
        }
    }
}

// Without an account, a ticker with a derivatives prefix reads the derivatives account and any
// other ticker reads the shares account; a ticker that is not held counts 0. An empty account
// falls back to the same choice, while an unknown or too-long one answers -9000000.
TEST_F(AflQueries, PositionsOfTheChosenOrGivenAccount) {
    accounts();
    struct Case {
        afl::Handler fn;
        std::vector<AflArg> args;
        float answer;
        int error;
    } cases[] = {
        {afl::kivPositions, {"kghm"}, 1250, 0},  // shares account, ticker in any case
        {afl::kivBlockedPositions, {"KGHM"}, 20, 0},
        {afl::kivPositions, {"PKN"}, 5, 0},
        {afl::kivBlockedPositions, {"PKN"}, 0, 0},
        {afl::kivPositions, {"CDR"}, 0, 0},  // not held
        {afl::kivBlockedPositions, {"CDR"}, 0, 0},
        {afl::kivPositions, {"FW20H26"}, 3, 0},  // derivatives account by prefix
        {afl::kivBlockedPositions, {"fw20h26"}, 1, 0},
        {afl::kivPositions, {""}, 1250, 0},  // the chart's ticker KGHM
        {afl::kivPositionsAcc, {"KGHM", "00-33-222"}, 7, 0},
        {afl::kivPositionsAcc, {"KGHM", ""}, 1250, 0},
        {afl::kivBlockedPositionsAcc, {"KGHM", "00-22-111"}, 20, 0},
        {afl::kivBlockedPositionsAcc, {"KGHM", "00-33-222"}, 0, 0},
        {afl::kivPositionsAcc, {"PKN", "00-33-222"}, 0, 0},
        {afl::kivPositionsAcc, {"KGHM", "00-99-999"}, -9000000, err::kUnknownAccount},
        {afl::kivPositionsAcc, {"KGHM", std::string(21, '1')}, -9000000, err::kUnknownAccount},
        {afl::kivPositions, {k21}, -9000000, err::kBadParameter},
        {afl::kivBlockedPositionsAcc, {k21, "00-22-111"}, -9000000, err::kBadParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::get<std::string>(c.args[0].value));
        plugin.lastError.set(-5);
        EXPECT_EQ(number(c.fn, c.args), c.answer);
        EXPECT_EQ(plugin.lastError.get(), c.error);
    }
    // Position queries never register their tickers, unlike kivMode.
    EXPECT_EQ(plugin.securities.count(), 0);  // queries register nothing
}

// Field numbers 1 to 6 select trading, chartID, interval, side, time and reverse; the number is
// truncated, so 6.9 reads field 6.
TEST_F(AflQueries, GetSecurityReadsOneFieldOfTheRecord) {
    plugin.securities.add("KGHM");
    plugin.securities.update("KGHM", [](SecurityInfo& s) {
        s.trading = 1;
        s.chartID = 42;
        s.interval = 300;
        s.side = 2;
        s.time = 153000;
        s.reverse = 1;
    });
    struct Case {
        std::string ticker;
        float field;
        float answer;
        int error;
    } cases[] = {
        {"kghm", 1, 1, 0},
        {"KGHM", 2, 42, 0},
        {"KGHM", 3, 300, 0},
        {"KGHM", 4, 2, 0},
        {"KGHM", 5, 153000, 0},
        {"KGHM", 6.9f, 1, 0},  // truncated
        {"", 3, 300, 0},       // the chart's ticker
        {"KGHM", 7, err::kNoSecurity, err::kNoSecurity},
        {"KGHM", 0, err::kNoSecurity, err::kNoSecurity},
        {"KGHM", -1, err::kNoSecurity, err::kNoSecurity},
        {"KGHM", kNaN, err::kBadParameter, err::kBadParameter},
        {"KGHM", 1e10f, err::kBadParameter, err::kBadParameter},
        {k21, 1, err::kBadParameter, err::kBadParameter},
        {"NEW", 1, err::kNoSecurity, err::kNoSecurity},  // registered now
        {"NEW", 1, 0, 0},                                // known from then on
    };
    // An out-of-range field number gives kNoSecurity, and NaN or a number too large for an integer
    // gives kBadParameter. The first call on an unknown ticker registers it and answers
    // kNoSecurity; the second call reads its zero trading flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticker + " " + std::to_string(c.field));
        plugin.lastError.set(-5);
        EXPECT_EQ(number(afl::kivGetSecurity, {c.ticker, c.field}), c.answer);
        EXPECT_EQ(plugin.lastError.get(), c.error);
    }
}

TEST_F(AflQueries, MissingArgumentsReadAsEmpty) {
    // the host may hand fewer records than the table names: a missing account is the empty text
    accounts();
    // The missing account falls back to the shares account for this ticker: 1250.
    EXPECT_EQ(number(afl::kivPositionsAcc, {"KGHM"}), 1250);
    // With no argument at all, the account number is empty and refused by validation.
    EXPECT_EQ(number(afl::kivCash, {}), err::kUnknownAccount);
}

// kivGetStat answers the status stored in the book: executed reads as 2 and cancelled as 8 here.
TEST_F(AflQueries, StoredStateOfAnOrder) {
    // before the first start there is no book
    plugin.lastError.clear();
    EXPECT_EQ(number(afl::kivGetStat, {"12345"}), err::kUnknownOrder);
    EXPECT_EQ(plugin.lastError.get(), err::kUnknownOrder);

    // reset creates the book; before it, every ID is unknown.
    plugin.book.reset();
    for (auto [id, status] : {std::pair{"12345", protocol::orderStatus::executed},
                              std::pair{"ABCDEFGHIJK", protocol::orderStatus::cancelled}}) {
        plugin.book.add(test::bareOrder().ordId(id).status(status));
    }
    struct Case {
        std::string id;
        float answer;
        int error;
        const char* log;
    } cases[] = {
        {"12345", 2, 0, nullptr},
        {"ABCDEFGHIJK", 8, 0, nullptr},  // 11 bytes
        {"abcdefghijk", err::kUnknownOrder, err::kUnknownOrder, nullptr},  // IDs match exactly
        {"99999", err::kUnknownOrder, err::kUnknownOrder, nullptr},
        {"", err::kUnknownOrder, err::kUnknownOrder, "Pusty identyfikator zlecenia! \r\n"},
        {"ABCDEFGHIJKL", err::kUnknownOrder, err::kUnknownOrder, "Identyfikator zlecenia zbyt długi! ABCDEFGHIJKL\r\n"},
    };
    // IDs are compared byte for byte, and 11 bytes are accepted while 12 are refused. Empty and
    // too-long IDs are logged, but a well-formed unknown ID leaves no log line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Only the log text added by this call is checked.
        const auto before = logText();
        plugin.lastError.set(-5);
        EXPECT_EQ(number(afl::kivGetStat, {c.id}), c.answer);
        EXPECT_EQ(plugin.lastError.get(), c.error);
        const auto added = logText().substr(before.size());
        if (c.log) {
            EXPECT_NE(added.find(c.log), std::string::npos) << added;
        } else {
            EXPECT_EQ(added.find("identyfikator"), std::string::npos) << added;
            EXPECT_EQ(added.find("Nieznane zlecenie"), std::string::npos) << added;
        }
    }
}
