// The scripted user's actions and the driver's arguments, as the argument file writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examples/panel-driver/driver_options.h"
#include "examples/panel-driver/view_report.h"

using namespace zelvo;
using driver::Action;

namespace {

// Each action kind is parsed into its fields, and a malformed line is rejected with a message.
TEST(DriverActions, EachKindReadsItsWordsAndAnythingElseIsRefused) {
    std::string error;
    const std::optional<Action> rows = driver::parseAction("rows KGHM,FW20M26", error);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->kind, Action::Kind::Rows);
    EXPECT_EQ(rows->tickers, (std::vector<std::string>{"KGHM", "FW20M26"}));

    // The trailing space is dropped, while the spaces inside the mode text are kept.
    const std::optional<Action> mode = driver::parseAction("mode Włączony dla wszystkich walorów ", error);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->kind, Action::Kind::Mode);
    EXPECT_EQ(mode->word, "Włączony dla wszystkich walorów");

    const std::optional<Action> buy = driver::parseAction("buy KGHM 10 150.5", error);
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->kind, Action::Kind::Buy);
    EXPECT_EQ(buy->tickers, std::vector<std::string>{"KGHM"});
    EXPECT_EQ(buy->quantity, 10);
    EXPECT_EQ(buy->limit, "150.5");
    // A limit of 0 is accepted for a sell.
    EXPECT_EQ(driver::parseAction("sell KGHM 5 0", error)->kind, Action::Kind::Sell);

    const std::optional<Action> cancel = driver::parseAction("cancel 1000001", error);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->word, "1000001");

    // The bad lines are empty text, missing or empty tickers, a zero or non-numeric quantity, a
    // missing limit, a cancel with no id or too many, and an unknown word.
    for (const char* bad : {"", "rows", "rows ,", "buy KGHM 0 150", "buy KGHM x 150", "sell KGHM 5", "cancel",
                            "cancel 1 2", "jump"}) {
        // The message is cleared before each case, so one left over from an earlier case cannot
        // satisfy the non-empty check.
        error.clear();
        EXPECT_FALSE(driver::parseAction(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(DriverOptions, TheArgumentFileGivesOneArgumentPerLine) {
    // Both CRLF and LF line ends are used, with an empty line in between. Two --do options give
    // two actions, and the options not given keep their defaults.
    const std::vector<std::string> args =
        driver::argumentLines("--view\r\nview.txt\n\n--do\nrows KGHM\r\n--do\nmode Wyłączony\n--give-up-after\n60");
    std::string error;
    const std::optional<driver::Options> options = driver::parseOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->view, "view.txt");
    EXPECT_EQ(options->pictures, ".");
    EXPECT_EQ(options->giveUpAfterSeconds, 60);
    ASSERT_EQ(options->actions.size(), 2u);
    EXPECT_EQ(options->actions[1].word, "Wyłączony");

    // Each case must be rejected: a missing value, a bad action, a negative time and an unknown
    // option.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--view"}, {"--do", "fly"}, {"--give-up-after", "-1"}, {"--unknown", "1"}}) {
        EXPECT_FALSE(driver::parseOptions(bad, error)) << bad[0];
    }
}

TEST(DriverView, ThePanelsColoursHaveTheirNames) {
    EXPECT_EQ(driver::colourName(0x000000), "black");
    EXPECT_EQ(driver::colourName(0x808080), "grey");
    EXPECT_EQ(driver::colourName(0xFF0000), "red");
    EXPECT_EQ(driver::colourName(0x008000), "green");
    // The alpha byte is ignored, and a colour the panel has no name for is written as lowercase
    // #rrggbb.
    EXPECT_EQ(driver::colourName(0xFF000000u | 0x123456), "#123456");
}

}  // namespace
