// Account statements from the trading application, the ACC and TCK lines, position queries, the
// derivatives prefixes and the account chosen for a ticker.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <atomic>
#include <locale>
#include <thread>

#include "plugin/orders/accounts.h"
#include "plugin/testing/orders/order_parts.h"
#include "plugin/testing/statement_xml.h"
#include "plugin/testing/work_folder.h"

using namespace zelvo;
using test::PositionXml;
using test::statementXml;
using test::notificationXml;

namespace {

// Each test gets its own parts in a folder named from "accounts"; commands(), writeWorkFile() and
// dir come from PartsFixture.
class AccountsTest : public ::testing::Test, public test::PartsFixture<test::OrderParts> {
protected:
    AccountsTest() : PartsFixture("accounts") {}
    Accounts& accounts() { return parts.accounts; }
    // Wraps all statements in one notification, so the result is the count parseStatements
    // accepted from it, or -1 for XML it cannot parse.
    int feed(const std::vector<std::string>& statements) {
        return accounts().parseStatements(notificationXml(statements));
    }
};

}  // namespace

// The table bears out: type P or p gives derivatives with ike absent or T; M or m with ike N or n
// gives shares; with no M or P letter, ike N gives kOther, while ike absent, T or NO gives kIke.
TEST_F(AccountsTest, TypeFollowsIkeThenTypeLetter) {
    struct Case {
        const char* ike;
        const char* type;
        int expected;
    } cases[] = {
        {nullptr, nullptr, accountType::kIke}, {"N", nullptr, accountType::kOther},
        {"n", "m", accountType::kShares},      {nullptr, "P", accountType::kDerivatives},
        {"T", "p", accountType::kDerivatives}, {"N", "M", accountType::kShares},
        {"T", "X", accountType::kIke},         {"NO", nullptr, accountType::kIke},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ike " << (c.ike ? c.ike : "-") << " type " << (c.type ? c.type : "-"));
        // A new account number per case, so no case reads an account that an earlier case set.
        const std::string acct = "K" + std::to_string(i++);
        ASSERT_EQ(feed({statementXml(acct.c_str(), c.ike, c.type, {})}), 1);
        auto a = accounts().findAccount(acct);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->type, c.expected);
    }
}

// Blanks inside a number are dropped before it is read: "1 250" gives 1250, " 100" gives 100 and a
// blocked "2 0" gives 20, while an empty blocked text gives 0.
TEST_F(AccountsTest, QuantitiesAndFundsLoseTheirBlanks) {
    feed({statementXml("00-22-1", "N", "M",
                       {{"KGHM", "1 250", "", "PLKGHM000017"}, {"PKN", " 100", "2 0", ""}},
                       {{"Cash", "12 345.67"}, {"FreeDeposit", "100.5"}, {"recivables", "-7 000.126"}})});
    auto a = accounts().findAccount("00-22-1");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->positions.size(), 2u);
    EXPECT_EQ(a->positions[0].ticker, "KGHM");
    EXPECT_EQ(a->positions[0].instrumentId, "PLKGHM000017");
    EXPECT_EQ(a->positions[0].quantity, 1250);
    EXPECT_EQ(a->positions[0].blocked, 0);
    EXPECT_EQ(a->positions[1].instrumentId, "");
    EXPECT_EQ(a->positions[1].quantity, 100);
    EXPECT_EQ(a->positions[1].blocked, 20);
    EXPECT_DOUBLE_EQ(a->cash, 12345.67);
    // the later of FreeDeposit and Recivables wins
    EXPECT_DOUBLE_EQ(a->freeDeposit, -7000.126);
    // The ACC line prints funds with two decimals, so -7000.126 is written -7000.13; TYPE=2 is
    // what type M gives.
    EXPECT_EQ(commands("ACC"), (std::vector<std::string>{"ACC 00-22-1 CASH=12345.67 FREE=-7000.13 TYPE=2"}));
}

// statementInteger drops blanks, takes an optional sign and the leading digits and stops at the
// first other byte; no digits, or a value beyond int, gives 0. statementNumber stops at a comma,
// reads an exponent, and turns inf and nan into 0.
TEST_F(AccountsTest, NumberTexts) {
    EXPECT_EQ(statementInteger("1 250"), 1250);
    EXPECT_EQ(statementInteger("-3"), -3);
    EXPECT_EQ(statementInteger("+4"), 4);
    EXPECT_EQ(statementInteger("12abc"), 12);
    EXPECT_EQ(statementInteger("12.9"), 12);
    EXPECT_EQ(statementInteger("abc"), 0);
    EXPECT_EQ(statementInteger(""), 0);
    EXPECT_EQ(statementInteger("99999999999"), 0);
    EXPECT_DOUBLE_EQ(statementNumber("12 345.67"), 12345.67);
    EXPECT_DOUBLE_EQ(statementNumber("-0.5"), -0.5);
    EXPECT_DOUBLE_EQ(statementNumber("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(statementNumber("12,5"), 12.0);
    EXPECT_DOUBLE_EQ(statementNumber("x"), 0.0);
    EXPECT_DOUBLE_EQ(statementNumber("inf"), 0.0);
    EXPECT_DOUBLE_EQ(statementNumber("nan"), 0.0);
}

// The second statement names Cash without a value, gives a value without a name and names an
// unknown fund: none of these touches the stored funds, yet the account still sends its ACC line
// with the kept 10 and 20.
TEST_F(AccountsTest, FundsMissingKeepTheirValuesAndIncompleteFundsAreSkipped) {
    feed({statementXml("A1", "N", "M", {}, {{"Cash", "10"}, {"FreeDeposit", "20"}})});
    feed({"<Statement Acct=\"A1\" ike=\"N\" type=\"M\"><Fund name=\"Cash\"/><Fund value=\"5\"/>"
          "<Fund name=\"Other\" value=\"99\"/></Statement>"});
    auto a = accounts().findAccount("A1");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->cash, 10);
    EXPECT_DOUBLE_EQ(a->freeDeposit, 20);
    EXPECT_EQ(commands("ACC").back(), "ACC A1 CASH=10.00 FREE=20.00 TYPE=2");
}

// Only the last position is kept: a position needs an Instrmt with a Sym that is not empty and
// holds no blank or '&' (the entity decodes to one); an ID alone is not enough. Without Acc110 the
// quantity is 0.
TEST_F(AccountsTest, PositionsWithoutInstrumentOrUsableTickerAreLeftOut) {
    feed({"<Statement Acct=\"A1\"><Position Acc110=\"5\"/>"
          "<Position Acc110=\"6\"><Instrmt ID=\"X\"/></Position>"
          "<Position Acc110=\"7\"><Instrmt Sym=\"A B\"/></Position>"
          "<Position Acc110=\"8\"><Instrmt Sym=\"A&amp;B\"/></Position>"
          "<Position Acc110=\"9\"><Instrmt Sym=\"\"/></Position>"
          "<Position><Instrmt Sym=\"OK\"/></Position></Statement>"});
    auto a = accounts().findAccount("A1");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->positions.size(), 1u);
    EXPECT_EQ(a->positions[0].ticker, "OK");
    EXPECT_EQ(a->positions[0].quantity, 0);
}

// All 450 positions are kept; TCK goes out as one bare header line followed by one line per
// position, 451 in all, and the ticker query ignores case.
TEST_F(AccountsTest, LargeStatementKeepsEveryPosition) {
    std::vector<PositionXml> positions;
    for (int i = 0; i < 450; ++i) positions.push_back({"T" + std::to_string(i), std::to_string(i + 1), "", ""});
    feed({statementXml("A1", "N", "M", positions)});
    auto a = accounts().findAccount("A1");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->positions.size(), 450u);
    EXPECT_EQ(accounts().positionQuantity("A1", "t449"), 450);
    auto tck = commands("TCK");
    ASSERT_EQ(tck.size(), 451u);
    EXPECT_EQ(tck.front(), "TCK");
    EXPECT_EQ(tck.back(), "TCK T449 450");
}

TEST_F(AccountsTest, AccountNumbersUpToTwentyBytesAreKeptWhole) {
    const std::string twenty = "12345678901234567890";
    const std::string thirteen = "1234567890123";
    feed({statementXml(twenty.c_str(), "N", "M", {{"ABC", "1", "", ""}}),
          statementXml(thirteen.c_str(), "N", "P", {})});
    ASSERT_TRUE(accounts().findAccount(twenty));
    EXPECT_EQ(accounts().findAccount(twenty)->number, twenty);
    ASSERT_TRUE(accounts().findAccount(thirteen));
    // two numbers that share their first 12 bytes stay two accounts
    EXPECT_FALSE(accounts().findAccount("123456789012"));
    EXPECT_EQ(accounts().accountList().size(), 2u);
    EXPECT_EQ(commands("ACC")[0], "ACC " + twenty + " CASH=0.00 FREE=0.00 TYPE=2");
    EXPECT_EQ(accounts().positionQuantity(twenty, "abc"), 1);
}

// Refused: empty, 21 bytes, or holding a blank, a quote or '<'; a hyphen is accepted, and adding
// the same number twice keeps one account.
TEST_F(AccountsTest, UnusableAccountNumbersAreRefused) {
    EXPECT_FALSE(accounts().findOrAddAccount(""));
    EXPECT_FALSE(accounts().findOrAddAccount("123456789012345678901"));
    EXPECT_FALSE(accounts().findOrAddAccount("12 34"));
    EXPECT_FALSE(accounts().findOrAddAccount("12\"34"));
    EXPECT_FALSE(accounts().findOrAddAccount("12<34"));
    EXPECT_TRUE(accounts().findOrAddAccount("12-34"));
    EXPECT_TRUE(accounts().findOrAddAccount("12-34"));
    EXPECT_EQ(accounts().accountList().size(), 1u);
    // a statement without Acct or with an unusable one is skipped, the others still count
    EXPECT_EQ(feed({"<Statement ike=\"N\"/>", statementXml("A B", "N", "M", {}), statementXml("A2", "N", "M", {})}),
              1);
    // Only the accepted statement sends an ACC line; the two accounts are 12-34 and A2.
    EXPECT_EQ(commands("ACC").size(), 1u);
    EXPECT_EQ(accounts().accountList().size(), 2u);
}

// Every statement sends its own ACC line, twice for A1, and after all of them one TCK block: the
// second A1 statement replaces the positions of the first, so AAA and BBB are gone, and blocked
// shares appear in parentheses.
TEST_F(AccountsTest, TwoStatementsOfOneAccountInOneNotification) {
    feed({statementXml("A1", "N", "M", {{"AAA", "1", "", ""}, {"BBB", "2", "", ""}}),
          statementXml("A1", "N", "M", {{"CCC", "100", "20", ""}}),
          statementXml("A2", "N", "P", {{"FW20", "3", "", ""}})});
    std::vector<std::string> lines;
    for (auto& l : parts.panel.pendingCommands())
        if (l.starts_with("ACC") || l.starts_with("TCK")) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ACC A1 CASH=0.00 FREE=0.00 TYPE=2",
                         "ACC A1 CASH=0.00 FREE=0.00 TYPE=2",
                         "ACC A2 CASH=0.00 FREE=0.00 TYPE=4",
                         "TCK",
                         "TCK CCC 100 (20)",
                         "TCK FW20 3",
                     }));
}

// parseStatement updates the account but sends no TCK block until pushPositions does; text that
// breaks off mid-element makes parseStatements return -1.
TEST_F(AccountsTest, ParseStatementTakesAnElement) {
    tinyxml2::XMLDocument doc;
    const std::string text = statementXml("A9", nullptr, nullptr, {{"X1", "5", "", ""}});
    ASSERT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_TRUE(accounts().parseStatement(*doc.RootElement()));
    EXPECT_EQ(accounts().positionQuantity("A9", "x1"), 5);
    EXPECT_TRUE(commands("TCK").empty());
    accounts().pushPositions();
    EXPECT_EQ(commands("TCK"), (std::vector<std::string>{"TCK", "TCK X1 5"}));
    EXPECT_EQ(accounts().parseStatements("<FIXML><Statement"), -1);
}

// Three positions, so index 3 is past the end; a blocked count of 0 is left off the text.
TEST_F(AccountsTest, PositionTextsAndQueries) {
    feed({statementXml("A1", "N", "M", {{"ABC", "100", "0", ""}, {"DEF", "100", "20", ""}, {"abc", "7", "", ""}})});
    EXPECT_EQ(accounts().positionText("A1", 0), "ABC 100");
    EXPECT_EQ(accounts().positionText("A1", 1), "DEF 100 (20)");
    EXPECT_FALSE(accounts().positionText("A1", 3));
    EXPECT_FALSE(accounts().positionText("A1", -1));
    EXPECT_FALSE(accounts().positionText("A2", 0));
    // the first position whose ticker matches without regard to case
    EXPECT_EQ(accounts().positionQuantity("A1", "Abc"), 100);
    EXPECT_EQ(accounts().positionBlocked("A1", "def"), 20);
    // A known account without the ticker gives 0; an unknown account gives nothing.
    EXPECT_EQ(accounts().positionQuantity("A1", "XYZ"), 0);
    EXPECT_EQ(accounts().positionBlocked("A1", "XYZ"), 0);
    EXPECT_FALSE(accounts().positionQuantity("A2", "ABC"));
    EXPECT_FALSE(accounts().positionBlocked("", "ABC"));
    // account numbers match exactly
    EXPECT_FALSE(accounts().findAccount("a1"));
}

namespace {
// A numpunct whose decimal point is a comma, to install as the global locale.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
}  // namespace

// The feed runs under the comma locale and the ACC line still uses a point; 0.126 rounds to 0.13.
TEST_F(AccountsTest, AccountLineUsesAPointWhateverTheLocale) {
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    feed({statementXml("A1", "N", "P", {}, {{"Cash", "1234.5"}, {"FreeDeposit", "0.126"}})});
    std::locale::global(before);
    EXPECT_EQ(commands("ACC"), (std::vector<std::string>{"ACC A1 CASH=1234.50 FREE=0.13 TYPE=4"}));
}

// A reader polls A1 while the writer swaps between 40 positions of quantity 1 and 40 of quantity
// 2; any wrong size or mixed quantity counts as torn, so each findAccount must give one
// statement's whole list.
TEST_F(AccountsTest, ReadersNeverSeeAPositionListHalfRebuilt) {
    auto statement = [](int quantity) {
        std::vector<PositionXml> positions;
        for (int i = 0; i < 40; ++i) positions.push_back({"T" + std::to_string(i), std::to_string(quantity), "", ""});
        return notificationXml({statementXml("A1", "N", "M", positions)});
    };
    const std::string one = statement(1), two = statement(2);
    accounts().parseStatements(one);
    parts.log.setLevel(0);  // keep the file small: the check is on the records

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            auto a = accounts().findAccount("A1");
            if (!a || a->positions.size() != 40) {
                ++torn;
                continue;
            }
            for (const auto& p : a->positions)
                if (p.quantity != a->positions[0].quantity) ++torn;
        }
    });
    for (int i = 0; i < 300; ++i) accounts().parseStatements(i % 2 ? one : two);
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

// Read from ListaDerywatow.txt in the working folder: CR LF endings go and the empty line is
// skipped, giving 2; a prefix matches only at the start of the ticker and with the same case.
TEST_F(AccountsTest, DerivativesPrefixesFromTheWorkingFolder) {
    EXPECT_FALSE(accounts().derivativesLoaded());
    EXPECT_FALSE(accounts().isDerivative("ABX1"));
    writeWorkFile("ListaDerywatow.txt", "AB\r\n\r\nCD\r\n");
    EXPECT_EQ(accounts().loadDerivatives(), 2);
    EXPECT_TRUE(accounts().derivativesLoaded());
    EXPECT_EQ(accounts().derivativesList(), (std::vector<std::string>{"AB", "CD"}));
    EXPECT_TRUE(accounts().isDerivative("ABX1"));
    EXPECT_TRUE(accounts().isDerivative("CD"));
    EXPECT_FALSE(accounts().isDerivative("abx1"));
    EXPECT_FALSE(accounts().isDerivative("XAB1"));
}

// Blanks are kept, so " FW " stays as written; a 2100-byte line comes back as pieces of 1022, 1022
// and 56 bytes, and a last line without a newline still counts.
TEST_F(AccountsTest, DerivativesFileLinesAreNotTrimmedAndLongLinesSplit) {
    const std::string longLine(2100, 'Z');
    writeWorkFile("ListaDerywatow.txt", " FW \n" + longLine + "\nLAST");
    EXPECT_EQ(accounts().loadDerivatives(), 5);
    auto list = accounts().derivativesList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], " FW ");
    EXPECT_EQ(list[1].size(), 1022u);
    EXPECT_EQ(list[2].size(), 1022u);
    EXPECT_EQ(list[3].size(), 56u);
    EXPECT_EQ(list[4], "LAST");
}

// After a load, a missing file gives 0 and an empty list while derivativesLoaded stays true;
// release forgets both the prefixes and the accounts.
TEST_F(AccountsTest, MissingDerivativesFileGivesAnEmptyListAndReleaseForgetsAll) {
    writeWorkFile("ListaDerywatow.txt", "AB\n");
    EXPECT_EQ(accounts().loadDerivatives(), 1);
    std::filesystem::remove(dir.path() / "ListaDerywatow.txt");
    EXPECT_EQ(accounts().loadDerivatives(), 0);
    EXPECT_TRUE(accounts().derivativesLoaded());
    EXPECT_TRUE(accounts().derivativesList().empty());
    feed({statementXml("A1", "N", "M", {})});
    accounts().release();
    EXPECT_FALSE(accounts().derivativesLoaded());
    EXPECT_TRUE(accounts().accountList().empty());
}

namespace {

struct AccountCase {
    const char* name;
    bool loadPrefixes;
    const char* prefixes;                          // file content
    std::vector<std::pair<const char*, const char*>> accounts;  // number, type letter (nullptr: IKE)
    const char* ticker;
    // The account number accountFor should return; nullopt means none.
    std::optional<std::string> expected;
};

}  // namespace

// By the cases: nothing is chosen before the prefixes are loaded; a ticker starting with a prefix
// takes the first P account, any other the first M account, and without a P account it falls back
// to the first M one; IKE and type 0 accounts are never chosen, and an empty prefix list sends
// every ticker to M.
TEST_F(AccountsTest, AccountForChoosesByPrefixAndType) {
    const AccountCase cases[] = {
        {"before the prefixes were loaded", false, "", {{"S1", "M"}}, "KGHM", std::nullopt},
        {"derivative ticker", true, "FW\n", {{"S1", "M"}, {"D1", "P"}}, "FW20H26", "D1"},
        {"other ticker", true, "FW\n", {{"S1", "M"}, {"D1", "P"}}, "KGHM", "S1"},
        {"prefix case counts", true, "FW\n", {{"S1", "M"}, {"D1", "P"}}, "fw20", "S1"},
        {"only IKE", true, "FW\n", {{"I1", nullptr}}, "FW20", std::nullopt},
        {"only IKE, shares ticker", true, "FW\n", {{"I1", nullptr}}, "KGHM", std::nullopt},
        {"prefix but no derivatives account", true, "FW\n", {{"I1", nullptr}, {"S1", "M"}, {"S2", "M"}}, "FW20", "S1"},
        {"first of its type", true, "FW\nOW\n", {{"D1", "P"}, {"S1", "M"}, {"D2", "P"}}, "OW20", "D1"},
        {"derivatives only, shares ticker", true, "FW\n", {{"D1", "P"}}, "KGHM", std::nullopt},
        {"type 0 never chosen", true, "", {{"O1", "X"}}, "KGHM", std::nullopt},
        {"empty prefix list", true, "", {{"D1", "P"}, {"S1", "M"}}, "FW20", "S1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so the accounts and prefix file of one case never reach the
        // next.
        test::PartsFixture<test::OrderParts> f("accountfor");
        std::vector<std::string> statements;
        for (auto [number, type] : c.accounts) {
            // no letter: an IKE account; "X": neither IKE nor a known type (type 0)
            const bool other = type && std::string(type) == "X";
            // "X" becomes ike N with no type letter, which the first test shows gives kOther.
            statements.push_back(statementXml(number, type ? "N" : nullptr, other ? nullptr : type, {}));
        }
        f.parts.accounts.parseStatements(notificationXml(statements));
        if (c.loadPrefixes) {
            f.writeWorkFile("ListaDerywatow.txt", c.prefixes);
            f.parts.accounts.loadDerivatives();
        }
        EXPECT_EQ(f.parts.accounts.accountFor(c.ticker), c.expected);
    }
}
