// The demo's report: reading the script's expectations, checking answers against them, matching
// afl-host's lines to the script's calls, and telling the panel's lines in words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "examples/report/answer_words.h"
#include "examples/report/panel_view.h"
#include "examples/report/report.h"
#include "examples/report/script_steps.h"

namespace zelvo::demo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// There are four steps, since the @chart line is no call. A comment without "| expect " is all
// caption even with a bar in it, and a caption ends at the marker but keeps inner slashes. A
// quoted expectation's condition holds its text without the quotes.
TEST(ScriptSteps, CaptionAndExpectationComeFromTheCommentAfterEachCall) {
    const auto steps = readScriptSteps(
        "@chart KGHM id=1\n"
        "kivInit();   // Start | expect 0\n"
        "kivVersion();\n"
        "kivErrorDescription(-16); // only a caption, a | in it\n"
        "@thread 2\n"
        "kivBuy(\"KGHM\", \"\", 10, 150); // Buy // with slashes | expect \"1000001\"\n");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].written, "kivInit()");
    EXPECT_EQ(steps[0].caption, "Start");
    ASSERT_TRUE(steps[0].expectation);
    EXPECT_EQ(steps[0].expectation->written, "0");
    EXPECT_EQ(steps[1].caption, "");
    EXPECT_FALSE(steps[1].expectation);
    EXPECT_EQ(steps[2].caption, "only a caption, a | in it");
    EXPECT_FALSE(steps[2].expectation);
    EXPECT_EQ(steps[3].thread, 2);
    EXPECT_EQ(steps[3].function, "kivBuy");
    EXPECT_EQ(steps[3].caption, "Buy // with slashes");
    EXPECT_EQ(steps[3].expectation->condition.value.text, "1000001");
}

// A call the host parser refuses, an unknown expectation word, and "bit -4", which becomes "& -4"
// and is rejected by the condition parser, all surface as ScriptError.
TEST(ScriptSteps, RefusesWhatCannotBeRead) {
    EXPECT_THROW(readScriptSteps("kivInit(;\n"), ScriptError);
    EXPECT_THROW(readScriptSteps("kivInit(); // x | expect maybe\n"), ScriptError);
    EXPECT_THROW(readScriptSteps("kivInit(); // x | expect bit -4\n"), ScriptError);
}

TEST(Expectations, EachFormAgainstAnswers) {
    struct Case {
        const char* expect;
        const char* shown;
        bool met;
    };
    // Quoted answers never meet numeric forms such as bit 4 or > 0. 516 is 512 + 4, so bit 4 is
    // set, while 548 is 512 + 32 + 4, so bit 16 is clear.
    const Case cases[] = {
        {"0", "0", true},          {"0", "-4", false},           {"\"1000001\"", "\"1000001\"", true},
        {"\"1000001\"", "\"\"", false}, {"order", "\"1000002\"", true}, {"order", "\"\"", false},
        {"order", "0", false},     {"none", "\"\"", true},       {"none", "\"1000001\"", false},
        {"bit 4", "516", true},    {"bit 4", "3", false},        {"bit 4", "\"4\"", false},
        {"> 0", "50000", true},    {"> 0", "-9000000", false},   {"> 0", "\"5\"", false},
        {"-18", "-18", true},      {">= 15", "15", true},        {"& 16", "548", false},
        {"!= \"\"", "\"1\"", true},
    };
    for (const Case& c : cases) {
        const auto e = parseExpectation(c.expect);
        ASSERT_TRUE(e) << c.expect;
        EXPECT_EQ(checkAnswer(*e, c.shown).empty(), c.met) << c.expect << " against " << c.shown;
    }
}

// Each answer is read according to its function, so the same plain digits can become a state, a
// link state, an error or money. Error texts are the library's own, left untranslated.
TEST(AnswerWords, TellStatesLinkErrorsAndMoney) {
    EXPECT_EQ(answerInWords("kivGetStat", "8"), "cancelled");
    EXPECT_EQ(answerInWords("kivAskStat", "-14"), "error -14: Nieznane zlecenie");
    EXPECT_EQ(answerInWords("kivConnection", "548"), "logged in, on-line, good link");
    EXPECT_EQ(answerInWords("kivMode", "3"), "trading on, test mode");
    EXPECT_EQ(answerInWords("kivCash", "97675"), "97675.00");
    EXPECT_EQ(answerInWords("kivCash", "-9000000"), "no statement of the account yet");
    EXPECT_EQ(answerInWords("kivPositions", "-1"), "-1 held");
    EXPECT_EQ(answerInWords("kivBuy", "\"\""), "nothing placed");
    EXPECT_EQ(answerInWords("kivSell", "\"1000003\""), "order 1000003");
    EXPECT_EQ(answerInWords("kivGetError", "-18"), "error -18: Zlecenie nie jest odwrotne do poprzedniego");
    std::string text;
    // unquote undoes the backslash escapes of quotes and backslashes, and it refuses an unquoted
    // number.
    ASSERT_TRUE(unquote(R"("a \"b\" \\ c")", text));
    EXPECT_EQ(text, R"(a "b" \ c)");
    EXPECT_FALSE(unquote("12", text));
}

// Thread 2's echo comes before thread 0's second call, with a trace line in between. Each call
// still finds its own line because matching runs per thread.
TEST(Report, MatchesEachThreadsLinesInOrderAndFailsOnAMissingOrWrongAnswer) {
    ReportInputs in;
    in.script =
        "kivInit(); // Start | expect 0\n"
        "kivBuy(\"KGHM\", \"\", 10, 150); // Buy | expect order\n"
        "@thread 2\n"
        "kivGetError(); // Why | expect -21\n";
    in.hostOutput =
        "kivInit() = 0\n"
        "[2] kivGetError() = -21\n"
        "TRACE: Zlecenie BUY\n"
        "kivBuy(\"KGHM\", \"\", 10, 150) = \"1000001\"\n";
    std::ostringstream out;
    EXPECT_TRUE(writeReport(in, out)) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("order 1000001"));
    EXPECT_THAT(out.str(), Not(HasSubstr("FAILED")));

    // With the buy's echo gone and init answering -7, two steps fail: one on its value and one
    // that did not run.
    in.hostOutput = "kivInit() = -7\n[2] kivGetError() = -21\n";
    std::ostringstream failed;
    EXPECT_FALSE(writeReport(in, failed));
    EXPECT_THAT(failed.str(), HasSubstr("answered -7, expected 0"));
    EXPECT_THAT(failed.str(), HasSubstr("did not run"));
    EXPECT_THAT(failed.str(), HasSubstr("2 step(s) did not answer as expected"));
}

// The first @wait has no expect, so its own condition judges it. The second wait's comment
// replaces its & 4 with == 548.
TEST(Report, AWaitIsAStepJudgedByItsConditionUnlessItsCommentExpectsOtherwise) {
    ReportInputs in;
    in.script =
        "@wait kivMode(\"KGHM\") == 2 within 20000 // KGHM may trade\n"
        "@wait kivConnection(0) & 4 within 20000 // Logged in | expect 548\n";
    in.hostOutput = "kivMode(\"KGHM\") = 2\nkivConnection(0) = 548\n";
    std::ostringstream out;
    EXPECT_TRUE(writeReport(in, out)) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("ok      KGHM may trade"));
    EXPECT_THAT(out.str(), HasSubstr("ok      Logged in"));

    // afl-host prints a wait that ran out with its last answer
    in.hostOutput = "kivMode(\"KGHM\") = 0\n";
    std::ostringstream failed;
    EXPECT_FALSE(writeReport(in, failed));
    EXPECT_THAT(failed.str(), HasSubstr("FAILED  KGHM may trade"));
    EXPECT_THAT(failed.str(), HasSubstr("answered 0, expected == 2 within 20000 ms"));
    EXPECT_THAT(failed.str(), HasSubstr("did not run"));
}

TEST(PanelView, TellsWhatEachWindowShowedFromTheViewReport) {
    // Instrument rows show only their meaningful look words, the empty manual field and the hidden
    // alert are left out, and the log kind has no section in writePanelView.
    const std::string view =
        "caption\tKIV: ONLINE\n"
        "mode\tWłączony dla wszystkich walorów\n"
        "instrument\tKGHM\t15\tticked\tbold\t-\tblack\n"
        "instrument\tFW20M26\t\t-\t-\titalic\tgrey\n"
        "order\tKGHM BUY  10 150 \t1\tbold\tgrey\tselected\n"
        "order\tFW20M26 SELL 1 \t2\tplain\tred\t-\n"
        "account\t00-22-000001\tAkcje\t97675.00\t97675.00\n"
        "account\t00-55-000001\t\t100000.00\t99000.00\n"
        "manual\t\tblack\n"
        "alert\thidden\t\n"
        "log\t[26-12-14 09:30:00] a line\n"
        "action\trows KGHM,FW20M26\tdone\n";
    // viewLines drops the kind but keeps trailing spaces inside fields.
    EXPECT_EQ(viewLines(view, "order"),
              (std::vector<std::vector<std::string>>{{"KGHM BUY  10 150 ", "1", "bold", "grey", "selected"},
                                                     {"FW20M26 SELL 1 ", "2", "plain", "red", "-"}}));
    // An unknown kind gives no lines rather than an error.
    EXPECT_TRUE(viewLines(view, "nothing").empty());

    std::ostringstream out;
    writePanelView(view, out);
    const std::string s = out.str();
    EXPECT_THAT(s, HasSubstr("Main window's caption: KIV: ONLINE\n"));
    EXPECT_THAT(s, HasSubstr("Trading mode: Włączony dla wszystkich walorów\n"));
    EXPECT_THAT(s, HasSubstr("    KGHM  15  ticked, bold black\n"));
    EXPECT_THAT(s, HasSubstr("    FW20M26  italic grey\n"));
    EXPECT_THAT(s, HasSubstr("Order box (2 items, newest first):\n    \"KGHM BUY  10 150 \"  icon 1, bold grey, selected\n"));
    // The "plain" look word and the "-" in the selection field are dropped, leaving just red.
    EXPECT_THAT(s, HasSubstr("\"FW20M26 SELL 1 \"  icon 2, red\n"));
    EXPECT_THAT(s, HasSubstr("00-22-000001  Akcje  cash 97675.00  free 97675.00\n"));
    EXPECT_THAT(s, HasSubstr("00-55-000001  (no type)"));
    EXPECT_THAT(s, Not(HasSubstr("Manual order window")));
    EXPECT_THAT(s, Not(HasSubstr("Alert window")));
    EXPECT_THAT(s, HasSubstr("rows KGHM,FW20M26  (done)"));

    std::ostringstream none;
    // An empty report gives only the placeholder line.
    writePanelView("", none);
    EXPECT_THAT(none.str(), HasSubstr("no view report"));
}

}  // namespace
}  // namespace zelvo::demo
