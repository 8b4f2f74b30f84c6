// The ticker and account checks that the AFL functions share.
#include <gtest/gtest.h>

#include "plugin/requests/argument_checks.h"
#include "plugin/testing/module/afl_fixture.h"

using namespace zelvo;

namespace {

// Combines the gtest fixture with AflFixture, whose plugin, chart(), logText(), hostCalls(),
// statement() and writeWorkFile() the tests below use.
class ArgumentChecks : public ::testing::Test, public test::AflFixture {
protected:
    ArgumentChecks() : AflFixture("checks") {}
};

// k21 is one byte over the 20-byte length that the tables accept, while k20 sits at that length
// and is lower case, so its upper-casing shows.
const std::string k21(21, 'A');
const std::string k20(20, 'a');

}  // namespace

TEST_F(ArgumentChecks, TickerIsUpperCasedOrTheChartsAndRefusedWhenUnusable) {
    struct Case {
        std::string argument;
        std::string chart;
        std::optional<std::string> ticker;
        const char* log;  // expected in the log when refused
    } cases[] = {
        {"kghm", "XYZ", "KGHM", nullptr},
        {k20, "XYZ", std::string(20, 'A'), nullptr},
        {"", "fw20wig20h26", "FW20WIG20H", nullptr},  // the chart's first 10 bytes
        {k21, "XYZ", std::nullopt, "Nazwa waloru AAAAAAAAAAAAAAAAAAAAA zbyt długa!"},
        {"A B", "XYZ", std::nullopt, "Błąd nazwy waloru A B"},
        {"A\"B", "XYZ", std::nullopt, "Błąd nazwy waloru A\"B"},
        {"", "", std::nullopt, "Błąd nazwy waloru "},  // the chart gives no ticker
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument + "/" + c.chart);
        chart(c.chart);
        // Presetting -5 shows that checkTicker always overwrites lastError: 0 when it accepts,
        // kBadParameter when it refuses.
        plugin.lastError.set(-5);
        // An empty argument falls back to the chart's name, cut to 10 bytes and upper-cased:
        // "fw20wig20h26" becomes "FW20WIG20H".
        EXPECT_EQ(checkTicker(plugin.parts, c.argument), c.ticker);
        EXPECT_EQ(plugin.lastError.get(), c.ticker ? 0 : err::kBadParameter);
        if (c.log) {
            // Streaming logText() prints the whole log when the expected text is not found.
            EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
        }
    }
    // a given ticker never asks the host
    const int names = hostCalls("Name");
    // The count of "Name" host calls taken before and after this call shows that a non-empty
    // ticker is checked without fetching the chart's name.
    checkTicker(plugin.parts, "abc");
    EXPECT_EQ(hostCalls("Name"), names);
    EXPECT_EQ(plugin.securities.count(), 0);  // checks register nothing
}

TEST_F(ArgumentChecks, TickerArgumentKeepsTheErrorOfAnAcceptedTicker) {
    chart("XYZ");
    plugin.lastError.set(-5);
    // Unlike checkTicker, tickerArgument leaves the earlier -5 in place on acceptance and sets
    // kBadParameter only on refusal.
    EXPECT_EQ(tickerArgument(plugin.parts, "abc"), "ABC");
    EXPECT_EQ(plugin.lastError.get(), -5);
    EXPECT_FALSE(tickerArgument(plugin.parts, k21));
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
}

TEST_F(ArgumentChecks, AccountIsGivenOrChosenForTheTicker) {
    // With "FW" loaded from the derivatives list, the table expects FW20H26 to get 00-33-222 and
    // KGHM to get 00-22-111.
    writeWorkFile("ListaDerywatow.txt", "FW\r\n");
    plugin.accounts.loadDerivatives();
    statement(test::statementXml("00-22-111", "N", "M", {}));
    statement(test::statementXml("00-33-222", "N", "P", {}));
    struct Case {
        std::string argument;
        std::string ticker;
        std::optional<std::string> account;
        int error;
        const char* log;
    } cases[] = {
        {"", "KGHM", "00-22-111", 0, nullptr},
        {"", "FW20H26", "00-33-222", 0, nullptr},
        {"99-99", "KGHM", "99-99", 0, nullptr},  // as given, known or not
        {std::string(20, '1'), "KGHM", std::string(20, '1'), 0, nullptr},
        {std::string(21, '1'), "KGHM", std::nullopt, err::kUnknownAccount,
         "Numer rachunku 111111111111111111111 zbyt długi!"},
        {"12 34", "KGHM", std::nullopt, err::kUnknownAccount, "Numer rachunku                12 34 nieprawidłowy!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument + "/" + c.ticker);
        plugin.lastError.set(-5);
        // A given account of up to 20 bytes is returned as is, while a longer one or one with a
        // blank fails with kUnknownAccount, not kBadParameter.
        EXPECT_EQ(checkAccount(plugin.parts, c.argument, c.ticker), c.account);
        EXPECT_EQ(plugin.lastError.get(), c.error);
        if (c.log) {
            EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
        }
    }
}

TEST_F(ArgumentChecks, NoAccountToChoose) {
    // before the prefixes were loaded (no start yet)
    plugin.lastError.set(-5);
    // With no derivatives loaded and no statement, the empty argument leaves nothing to choose, so
    // the result is kBadParameter and a log line.
    EXPECT_FALSE(checkAccount(plugin.parts, "", "KGHM"));
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    EXPECT_NE(logText().find("Nie można pobrać numeru rachunku"), std::string::npos);

    // an IKE account is never chosen
    plugin.accounts.loadDerivatives();
    // This statement passes nullptr for both fields, and the table below expects no account to be
    // chosen from it.
    statement(test::statementXml("00-44-333", nullptr, nullptr, {}));
    plugin.lastError.set(-5);
    EXPECT_FALSE(checkAccount(plugin.parts, "", "KGHM"));
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    // the given account is taken without a choice
    EXPECT_EQ(checkAccount(plugin.parts, "00-44-333", "KGHM"), "00-44-333");
    // Accepting a given account resets lastError from -5 to 0.
    EXPECT_EQ(plugin.lastError.get(), 0);
}
