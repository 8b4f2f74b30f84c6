// The generator's settings: reset values, the declared interval, reading them from the controls,
// and the numbers as the generated formula writes them.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "wizard/core/afl_settings.h"
#include "wizard/core/number_format.h"
#include "wizard/core/read_settings.h"

namespace zelvo::wizard {
namespace {

// The texts follow six significant digits, switching to an exponent as %g does: 1234567 becomes
// 1.23457e+06. The product 1.5 * 0.01 still prints as 0.015.
void expectNumbersFormatted() {
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"},    {2500000, "2.5e+06"}, {0.015, "0.015"}, {1000000, "1e+06"},
        {1234567, "1.23457e+06"}, {0, "0"},       {100, "100"},     {1.5 * 0.01, "0.015"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text) << value;
    EXPECT_EQ(formatInteger(-250), "-250");
}

TEST(FormatNumber, WritesSixSignificantDigitsWithAPoint) { expectNumbersFormatted(); }

// The checks use non-fatal EXPECTs, so the earlier locale is restored even when one fails. When
// pl_PL.UTF-8 is missing, the test is skipped.
TEST(FormatNumber, KeepsThePointUnderALocaleWithADecimalComma) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "pl_PL.UTF-8")) GTEST_SKIP() << "no pl_PL.UTF-8 locale here";
    expectNumbersFormatted();
    std::setlocale(LC_ALL, before.c_str());
}

// Fields are set away from their reset values first, so each check shows resetSettings writing
// them: refresh on, one second, everything else zero or empty.
TEST(AflSettings, ResetGivesOneSecondRefreshAndEverythingElseEmpty) {
    AflSettings s;
    s.tickerText = "X";
    s.refreshOn = 0;
    s.refreshSeconds = 30;
    s.limitValue = 2;
    s.pegOrders = 1;
    resetSettings(s);
    EXPECT_EQ(s.refreshOn, 1);
    EXPECT_EQ(s.refreshSeconds, 1);
    EXPECT_TRUE(s.tickerText.empty());
    EXPECT_EQ(s.limitValue, 0.0);
    EXPECT_EQ(s.pegOrders, 0);
    EXPECT_EQ(s.tickerMode + s.accountMode + s.signalBar + s.showSignals + s.intervalKind + s.positionCount, 0);
}

// Kind 0 gives 0. Kind 1 indexes kStandardIntervals: item 0 gives 86400, item 5 gives 15, item 7
// gives 1, and -1 or 8 fall outside and give 0. Kind 2 takes the seconds. Kind 3 negates the
// ticks, so 250 gives -250. An unknown kind gives 0.
TEST(AflSettings, DeclaredIntervalFollowsItsKind) {
    struct Case {
        int kind, item, seconds, ticks, expected;
    };
    const Case cases[] = {
        {0, 5, 7, 9, 0},  {1, 0, 7, 9, 86400}, {1, 5, 7, 9, 15}, {1, 7, 7, 9, 1}, {1, -1, 7, 9, 0},
        {1, 8, 7, 9, 0},  {2, 5, 0, 9, 0},     {2, 5, 7, 9, 7},  {3, 5, 7, 250, -250}, {-1, 5, 7, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intervalValueFor(c.kind, c.item, c.seconds, c.ticks), c.expected) << c.kind << " " << c.item;
    // Ties the item-5 case's 15 to the text that entry shows.
    EXPECT_EQ(kStandardIntervals[5].text, "15 sekund");
}

// Checked and enabled, the one state that counts as on, apart from the comments box.
constexpr BoxAnswer kOn{CheckState::checked, true};

// The controls with every page answered, so that each case changes only what it is about.
Answers answered() {
    Answers c;
    c.ticker.item = 1;
    c.tickerName.text = "KGHM";
    c.account.item = 1;
    c.accountName.text = "00-1";
    c.signalBar.item = 1;
    c.showSignals = kOn;
    c.refresh = kOn;
    c.refreshSeconds.value = 7;
    c.reverse = kOn;
    c.oneOrderPerBar = kOn;
    c.interval.item = 2;
    c.intervalSeconds.value = 45;
    c.positionMode.item = 0;
    c.positionKind.item = 1;
    c.positionValue.value = 1500;
    c.orderKind.item = 2;
    c.limitPrice.value = 12.5;
    c.deviation.value = 1.5;
    c.reference.item = 2;
    c.otherPrice.value = 99.9;
    c.activation = kOn;
    c.activationUnit.item = 1;
    c.activationLimit.value = 0.5;
    // Unchecked, so activation is kept; checking it is the only change in the PEG case.
    c.peg = BoxAnswer{CheckState::unchecked, true};
    return c;
}

// Each case starts from answered(), changes only its own controls and checks the fields those
// controls feed.
TEST(ReadSettings, MapsTheControlsAsTheGeneratorNeedsThem) {
    struct Case {
        const char* what;
        std::function<void(Answers&)> change;
        std::function<void(const AflSettings&)> expect;
    };
    const Case cases[] = {
        {"every answer", [](Answers&) {},
         [](const AflSettings& s) {
             EXPECT_EQ(s.withComments, 1);
             EXPECT_EQ(s.tickerText, "KGHM");
             EXPECT_EQ(s.accountText, "00-1");
             EXPECT_EQ(s.signalBar, 1);
             EXPECT_EQ(s.showSignals + s.refreshOn + s.reverseOnly + s.oneOrderPerBar, 4);
             EXPECT_EQ(s.refreshSeconds, 7);
             EXPECT_EQ(s.intervalValue, 45);
             EXPECT_EQ(s.positionKind, 1);
             EXPECT_EQ(s.positionValue, 1500.0);
             EXPECT_EQ(s.otherPrice, 99.9);
             // Activation unit item 1 gives mode 2, and item 0 gives mode 1 in its own case.
             EXPECT_EQ(s.activationMode, 2);
             EXPECT_EQ(s.activationValue, 0.5);
             EXPECT_EQ(s.pegOrders, 0);
         }},
        {"chart ticker and automatic account drop their texts",
         [](Answers& c) { c.ticker.item = c.account.item = 0; },
         [](const AflSettings& s) {
             EXPECT_EQ(s.tickerMode, 0);
             EXPECT_EQ(s.tickerText, "");
             EXPECT_EQ(s.accountText, "");
         }},
        {"checked but disabled boxes count 0",
         [](Answers& c) { c.showSignals.enabled = c.refresh.enabled = c.reverse.enabled = c.oneOrderPerBar.enabled = false; },
         [](const AflSettings& s) { EXPECT_EQ(s.showSignals + s.refreshOn + s.reverseOnly + s.oneOrderPerBar, 0); }},
        {"grayed boxes count 0", [](Answers& c) { c.showSignals.state = c.activation.state = CheckState::grayed; },
         [](const AflSettings& s) {
             EXPECT_EQ(s.showSignals, 0);
             EXPECT_EQ(s.activationMode, 0);
             EXPECT_EQ(s.activationValue, 0.0);
         }},
        {"comments count by the check alone", [](Answers& c) { c.comments = {CheckState::checked, false}; },
         [](const AflSettings& s) { EXPECT_EQ(s.withComments, 1); }},
        {"PEG checked clears the activation and sets PEG orders, enabled or not",
         [](Answers& c) { c.peg = {CheckState::checked, false}; },
         [](const AflSettings& s) {
             EXPECT_EQ(s.pegOrders, 1);
             EXPECT_EQ(s.activationMode, 0);
         }},
        {"standard interval with no item gives 0", [](Answers& c) { c.interval.item = 1, c.standardInterval.value = -1; },
         [](const AflSettings& s) { EXPECT_EQ(s.intervalValue, 0); }},
        {"250 ticks declare -250", [](Answers& c) { c.interval.item = 3, c.intervalTicks.value = 250; },
         [](const AflSettings& s) { EXPECT_EQ(s.intervalValue, -250); }},
        {"no activation unit gives mode 0", [](Answers& c) { c.activationUnit.item = -1; },
         [](const AflSettings& s) {
             EXPECT_EQ(s.activationMode, 0);
             EXPECT_EQ(s.activationValue, 0.0);
         }},
        {"percent unit gives mode 1", [](Answers& c) { c.activationUnit.item = 0; },
         [](const AflSettings& s) { EXPECT_EQ(s.activationMode, 1); }},
        {"fixed limit takes the value edit", [](Answers& c) { c.orderKind.item = 1; },
         [](const AflSettings& s) { EXPECT_EQ(s.limitValue, 12.5); }},
        {"deviation takes the percent edit", [](Answers& c) { c.orderKind.item = 2; },
         [](const AflSettings& s) { EXPECT_EQ(s.limitValue, 1.5); }},
        {"PKC takes the percent edit too", [](Answers& c) { c.orderKind.item = 0; },
         [](const AflSettings& s) { EXPECT_EQ(s.limitValue, 1.5); }},
        {"other price only for reference kind 2", [](Answers& c) { c.reference.item = 1; },
         [](const AflSettings& s) { EXPECT_EQ(s.otherPrice, 0.0); }},
        {"unanswered questions stay -1", [](Answers& c) { c.ticker.item = c.signalBar.item = c.orderKind.item = -1; },
         [](const AflSettings& s) {
             // An unanswered ticker question stays -1 but still passes the name edit's text
             // through, unlike item 0, which clears it.
             EXPECT_EQ(s.tickerMode, -1);
             EXPECT_EQ(s.tickerText, "KGHM");
             EXPECT_EQ(s.signalBar, -1);
             EXPECT_EQ(s.orderKind, -1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answers answers = answered();
        c.change(answers);
        c.expect(readSettings(answers));
    }
}

}  // namespace
}  // namespace zelvo::wizard
