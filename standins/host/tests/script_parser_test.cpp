/*
 * Checks parseScript and parseAnswerCondition against tables of script lines. Each good line must
 * give the expected step (call, @chart, @sleep, @thread or @wait) with its arguments, written form
 * and trailing comment. Each bad line must throw ScriptError with its line number and exact
 * reason. The helpers txt and num build expected Literal values, and onlyCall takes the single
 * call out of a one-line script. The last tests check AnswerCondition::metBy against answers as
 * the host prints them, quoted texts included, and check that an empty script still has its main
 * thread.
 */
#include <gtest/gtest.h>

#include "standins/host/script.h"

namespace zelvo::host {
namespace {

// The EXPECTs record a failure without stopping when there is not exactly one thread with one
// step. steps.at and std::get then throw if the step is missing or is not a call, so a wrong shape
// still fails the test instead of reading out of range.
const CallStep& onlyCall(const Script& s) {
    EXPECT_EQ(s.threads.size(), 1u);
    EXPECT_EQ(s.threads[0].steps.size(), 1u);
    return std::get<CallStep>(s.threads[0].steps.at(0).action);
}

// One accepted line. name is the function called, written is the call as the parser must keep it
// (outer spaces and the ';' dropped, inner spacing kept), and args are the expected literals in
// order.
struct GoodCall {
    const char* line;
    const char* name;
    const char* written;
    std::vector<Literal> args;
};

// Text literals have isText true and number 0, and numbers have isText false and an empty text.
// Because all three fields are compared, the field a literal does not use must also stay empty.
Literal txt(const char* t) { return Literal{true, t, 0}; }
Literal num(float n) { return Literal{false, {}, n}; }

TEST(ScriptParser, ReadsCallsWithTheirArguments) {
    const GoodCall cases[] = {
        {R"(kivBuy("ABC", "", 10, 12.5);)", "kivBuy", R"(kivBuy("ABC", "", 10, 12.5))",
         {txt("ABC"), txt(""), num(10), num(12.5f)}},
        {"  kivInit();  ", "kivInit", "kivInit()", {}},
        {"kivInit ( ) ;", "kivInit", "kivInit ( )", {}},
        {"f(-3, -0.25, .5, 1e3, 2E-2);", "f", "f(-3, -0.25, .5, 1e3, 2E-2)",
         {num(-3), num(-0.25f), num(0.5f), num(1000), num(0.02f)}},
        {R"(f("say \"hi\"", "a\\b", "x\ny\tz");)", "f", R"(f("say \"hi\"", "a\\b", "x\ny\tz"))",
         {txt("say \"hi\""), txt("a\\b"), txt("x\ny\tz")}},
        {R"(f("a;b // not a comment", 1); // a comment)", "f", R"(f("a;b // not a comment", 1))",
         {txt("a;b // not a comment"), num(1)}},
        {"f(\"zażółć\");\r", "f", "f(\"zażółć\")", {txt("zażółć")}},
        {"_f2(1);", "_f2", "_f2(1)", {num(1)}},
    };
    for (const auto& c : cases) {
        // Tags every failure in this loop pass with its input line, because all cases share one
        // test.
        SCOPED_TRACE(c.line);
        Script s = parseScript(c.line);
        const CallStep& call = onlyCall(s);
        EXPECT_EQ(call.name, c.name);
        EXPECT_EQ(call.written, c.written);
        // ASSERT ends this case before the index loop could read past a shorter args vector.
        ASSERT_EQ(call.args.size(), c.args.size());
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            EXPECT_EQ(call.args[i].isText, c.args[i].isText) << "argument " << i + 1;
            EXPECT_EQ(call.args[i].text, c.args[i].text) << "argument " << i + 1;
            // Compared exactly, so the parser must round each literal to the same float as the
            // compiler does, e.g. 2E-2 to num(0.02f).
            EXPECT_EQ(call.args[i].number, c.args[i].number) << "argument " << i + 1;
        }
    }
}

TEST(ScriptParser, RejectsBadLinesWithTheirReason) {
    // The reasons number arguments from 1 and cover input that ends mid-call, a number beyond
    // float range (1e39), and @chart keys with impossible calendar values or a seven-digit date.
    // They also cover each part of the @wait grammar: call, operator, value, 'within' and bound.
    const std::pair<const char*, const char*> cases[] = {
        {"kivBuy(\"ABC\", 10)", "missing ';' after the call"},
        {"kivBuy \"ABC\";", "expected '(' after kivBuy"},
        {"kivBuy(\"ABC\" 10);", "expected ',' or ')' after argument 1"},
        {"kivBuy(\"ABC\", );", "expected a text or a number as argument 2"},
        {"kivBuy(\"ABC\",", "expected a text or a number as argument 2"},
        {"kivBuy(ABC);", "expected a text or a number as argument 1"},
        {"kivBuy(\"ABC);", "the text of argument 1 is not closed with '\"'"},
        {"kivBuy(\"ABC\\", "the text of argument 1 is not closed with '\"'"},
        {"kivBuy(\"A\\qB\");", "unknown escape \\q in argument 1"},
        {"f(1, 2.5.1);", "bad number in argument 2: 2.5.1"},
        {"f(-);", "bad number in argument 1: -"},
        {"f(1e39);", "number out of range in argument 1: 1e39"},
        {"f(1); g(2);", "unexpected text after ';': g(2);"},
        {"= f(1);", "expected a call, a directive or a comment"},
        {"3f(1);", "expected a call, a directive or a comment"},
        {"/ f(1);", "expected a call, a directive or a comment"},
        {"@chart", "@chart needs a ticker first"},
        {"@chart interval=60", "@chart needs a ticker first"},
        {"@chart ABC interval=-5", "@chart: interval must be whole seconds, 0 or more"},
        {"@chart ABC interval=1m", "@chart: interval must be whole seconds, 0 or more"},
        {"@chart ABC date=20261314", "@chart: date must be a real date YYYYMMDD from 1900 on"},
        {"@chart ABC date=20260230", "@chart: date must be a real date YYYYMMDD from 1900 on"},
        {"@chart ABC date=2026121", "@chart: date must be a real date YYYYMMDD from 1900 on"},
        {"@chart ABC date=18991231", "@chart: date must be a real date YYYYMMDD from 1900 on"},
        {"@chart ABC time=246000", "@chart: time must be a real time HHMMSS"},
        {"@chart ABC time=096000", "@chart: time must be a real time HHMMSS"},
        {"@chart ABC id=x", "@chart: id must be a whole number"},
        {"@chart ABC colour=red", "@chart: unknown key colour (known: interval, date, time, id, action)"},
        {"@chart ABC 60", "@chart: expected key=value, got 60"},
        {"@sleep", "@sleep takes one number of milliseconds, 0 or more"},
        {"@sleep -1", "@sleep takes one number of milliseconds, 0 or more"},
        {"@sleep 10 20", "@sleep takes one number of milliseconds, 0 or more"},
        {"@thread 0", "@thread takes one thread number, 1 or more"},
        {"@thread two", "@thread takes one thread number, 1 or more"},
        {"@expect 3", "unknown directive @expect"},
        {"@wait", "@wait: expected a call, a condition and a bound: CALL OP VALUE within MS"},
        {"@wait == 2 within 10", "@wait: expected a call, a condition and a bound: CALL OP VALUE within MS"},
        {"@wait f(1 == 2 within 10", "@wait: expected ',' or ')' after argument 1"},
        {"@wait f(1) within 10", "@wait: expected a condition: == != > >= < <= or & and a value"},
        {"@wait f(1) = 2 within 10", "@wait: expected a condition: == != > >= < <= or & and a value"},
        {"@wait f(1) == within 10", "@wait: expected a text or a number as the condition's value"},
        {"@wait f(1) == 2", "@wait: expected 'within MS' after the condition"},
        {"@wait f(1) == 2 in 10", "@wait: expected 'within MS' after the condition"},
        {"@wait f(1) == 2 within10", "@wait: expected 'within MS' after the condition"},
        {"@wait f(1) == 2 within", "@wait: within takes whole milliseconds, 0 or more"},
        {"@wait f(1) == 2 within -5", "@wait: within takes whole milliseconds, 0 or more"},
        {"@wait f(1) == 2 within 1.5", "@wait: within takes whole milliseconds, 0 or more"},
        {"@wait f(1) == 2 within 10 20", "@wait: unexpected text after the bound: 20"},
        {"@wait f(1) > \"a\" within 10", "@wait: a text can only be compared with == or !="},
        {"@wait f(1) & 0 within 10", "@wait: & takes a whole number above 0"},
        {"@wait f(1) & 2.5 within 10", "@wait: & takes a whole number above 0"},
        {"@wait f(1) & -4 within 10", "@wait: & takes a whole number above 0"},
        {"@wait f(1) == \"a within 10", "@wait: the text of the condition's value is not closed with '\"'"},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        try {
            // Each bad line sits third, after a good call and a comment line, with a good call
            // after it. This shows that comment lines still count toward the reported line number.
            parseScript(std::string("kivInit();\n// fine\n") + line + "\nkivInit();\n");
            // Reached only if parseScript returned. An exception of any other type escapes the try
            // and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            // Lines count from 1, so the bad line is reported as 3.
            EXPECT_EQ(e.line(), 3);
            EXPECT_EQ(e.reason(), reason);
        }
    }
}

TEST(ScriptParser, ChartDirectiveSetsTheWholeChart) {
    // The ticker keeps the case it was written in. The trailing // note must not end up in the
    // action value.
    Script s = parseScript("@chart abc interval=300 date=20261214 time=093000 id=3 action=2 // note\n"
                           "@chart XYZ\n");
    ASSERT_EQ(s.threads[0].steps.size(), 2u);
    const auto& full = std::get<ChartStep>(s.threads[0].steps[0].action).chart;
    EXPECT_EQ(full.ticker, "abc");
    EXPECT_EQ(full.interval, 300);
    EXPECT_EQ(full.date, 20261214);
    // time=093000 is stored as the integer 93000, and the leading zero is not kept.
    EXPECT_EQ(full.time, 93000);
    EXPECT_EQ(full.chartID, 3);
    EXPECT_EQ(full.action, 2);
    const auto& bare = std::get<ChartStep>(s.threads[0].steps[1].action).chart;
    // A default-built ChartContext gives the expected values for keys left out. date and time stay
    // empty optionals instead of taking a default.
    const ChartContext defaults;
    EXPECT_EQ(bare.ticker, "XYZ");
    EXPECT_EQ(bare.interval, defaults.interval);
    EXPECT_FALSE(bare.date.has_value());
    EXPECT_FALSE(bare.time.has_value());
    EXPECT_EQ(bare.chartID, defaults.chartID);
    EXPECT_EQ(bare.action, defaults.action);
}

TEST(ScriptParser, ThreadBlocksCollectTheirLines) {
    // Lines before any @thread go to the main thread, numbered 0. A second @thread 2 appends to
    // the existing block, so threads keep the order they were first named in (0, 2, 1) and are not
    // sorted. \r\n line ends and blank lines are accepted.
    Script s = parseScript("// setup\r\n"
                           "kivInit();\r\n"
                           "\r\n"
                           "@thread 2\n"
                           "@chart BBB\n"
                           "@sleep 5\n"
                           "@thread 1\n"
                           "a();\n"
                           "@thread 2\n"
                           "b();\n");
    ASSERT_EQ(s.threads.size(), 3u);
    EXPECT_EQ(s.threads[0].number, 0);
    ASSERT_EQ(s.threads[0].steps.size(), 1u);
    EXPECT_EQ(s.threads[0].steps[0].line, 2);
    EXPECT_EQ(s.threads[1].number, 2);
    ASSERT_EQ(s.threads[1].steps.size(), 3u);
    // @chart and @sleep become steps of the block they appear in, in source order.
    EXPECT_TRUE(std::holds_alternative<ChartStep>(s.threads[1].steps[0].action));
    EXPECT_EQ(std::get<SleepStep>(s.threads[1].steps[1].action).milliseconds, 5);
    EXPECT_EQ(std::get<CallStep>(s.threads[1].steps[2].action).name, "b");
    EXPECT_EQ(s.threads[1].steps[2].line, 10);
    EXPECT_EQ(s.threads[2].number, 1);
    ASSERT_EQ(s.threads[2].steps.size(), 1u);
    EXPECT_EQ(std::get<CallStep>(s.threads[2].steps[0].action).name, "a");
}

TEST(ScriptParser, WaitReadsItsCallConditionAndBound) {
    struct Case {
        // written is the call as kept, condition is the operator and value as written, and within
        // is the bound in milliseconds.
        const char* line;
        const char* written;  // the call
        AnswerCondition::Op op;
        Literal value;
        const char* condition;
        int within;
    };
    using Op = AnswerCondition::Op;
    // The cases include a tab after @wait and no space before the operator (!=-1.5 keeps the minus
    // with the value). They also include the '&' any-bit operator, an exponent value, and a call
    // whose text argument contains '==' and 'within', which must not be read as the condition or
    // the bound.
    const Case cases[] = {
        {R"(@wait kivMode("KGHM") == 2 within 20000)", R"(kivMode("KGHM"))", Op::Equal, num(2), "== 2", 20000},
        {"@wait kivConnection(0) & 16 within 500", "kivConnection(0)", Op::AnyBit, num(16), "& 16", 500},
        {"@wait	f( 1 , 2 )!=-1.5 within 0", "f( 1 , 2 )", Op::NotEqual, num(-1.5f), "!=-1.5", 0},
        {"@wait f() > 0 within 1", "f()", Op::Greater, num(0), "> 0", 1},
        {"@wait f() >= 15 within 1", "f()", Op::GreaterEqual, num(15), ">= 15", 1},
        {"@wait f() < 3 within 1", "f()", Op::Less, num(3), "< 3", 1},
        {"@wait f() <= 1e2 within 1", "f()", Op::LessEqual, num(100), "<= 1e2", 1},
        {R"(@wait f("a == 1 within 2") == "x \"y\"" within 7)", R"(f("a == 1 within 2"))", Op::Equal,
         txt("x \"y\""), R"(== "x \"y\"")", 7},
        {R"(@wait f() != "" within 7)", "f()", Op::NotEqual, txt(""), R"(!= "")", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Script s = parseScript(c.line);
        ASSERT_EQ(s.threads[0].steps.size(), 1u);
        const auto& wait = std::get<WaitStep>(s.threads[0].steps[0].action);
        EXPECT_EQ(wait.call.written, c.written);
        EXPECT_EQ(wait.condition.op, c.op);
        EXPECT_EQ(wait.condition.value.isText, c.value.isText);
        EXPECT_EQ(wait.condition.value.text, c.value.text);
        EXPECT_EQ(wait.condition.value.number, c.value.number);
        EXPECT_EQ(wait.condition.written, c.condition);
        EXPECT_EQ(wait.withinMs, c.within);
    }
}

TEST(ScriptParser, KeepsEachStepsComment) {
    // Only a '//' outside a text starts a comment. Its text is trimmed at both ends ('  ready  '
    // gives 'ready') and otherwise kept as it is, '|' included. A step without a comment gets an
    // empty one.
    Script s = parseScript("f(\"a // b\");  // what it is for | expect 0\n"
                           "g();\n"
                           "@wait f(1) == 2 within 10 //  ready  \n"
                           "@sleep 5 // pacing\n"
                           "@chart ABC id=2 // the second chart\n");
    const auto& steps = s.threads[0].steps;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].comment, "what it is for | expect 0");
    EXPECT_EQ(steps[1].comment, "");
    EXPECT_EQ(steps[2].comment, "ready");
    EXPECT_EQ(steps[3].comment, "pacing");
    EXPECT_EQ(steps[4].comment, "the second chart");
}

TEST(ScriptParser, AConditionOnItsOwn) {
    // A condition alone is accepted with spaces around it. parseAnswerCondition throws ScriptError
    // when the text is empty, has no operator, has a trailing bound or has a negative mask.
    EXPECT_EQ(parseAnswerCondition(" & 4 ").op, AnswerCondition::Op::AnyBit);
    EXPECT_EQ(parseAnswerCondition("== \"1000001\"").value.text, "1000001");
    for (const char* bad : {"", "2", "== 2 within 10", "& -1", "maybe"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseAnswerCondition(bad), ScriptError);
    }
}

TEST(AnswerCondition, MetByTheAnswerAsTheHostShowsIt) {
    struct Case {
        const char* condition;
        const char* shown;
        bool met;
    };
    // shown is the answer as the host prints it: plain digits for numbers, quoted and escaped
    // texts. A number condition never matches a quoted text, and a text condition never matches a
    // number. '&' is met when the answer is a whole number that shares a bit with the mask (548
    // contains 4, and 2 shares a bit with 6), and it fails on 4.5. An unparsable or empty answer
    // meets no condition, not even !=.
    const Case cases[] = {
        {"== 2", "2", true},          {"== 2", "3", false},         {"== 2", "\"2\"", false},
        {"== 12.5", "12.5", true},    {"== 0.1", "0.1", true},      {"!= 0", "-4", true},
        {"!= 0", "0", false},         {"> 0", "50000", true},       {"> 0", "0", false},
        {"> 0", "-9000000", false},   {">= 15", "15", true},        {">= 15", "14", false},
        {"< 3", "2", true},           {"< 3", "3", false},          {"<= 3", "3", true},
        {"<= 3", "4", false},         {"& 4", "548", true},         {"& 4", "3", false},
        {"& 16", "16", true},         {"& 6", "2", true},           {"& 4", "4.5", false},
        {"& 4", "\"4\"", false},      {"== \"1000001\"", "\"1000001\"", true},
        {"== \"1000001\"", "\"1000002\"", false},                {"== \"1\"", "1", false},
        {"!= \"\"", "\"1000003\"", true}, {"!= \"\"", "\"\"", false},
        {"== \"a\\\"b\"", "\"a\\\"b\"", true},  // a quote inside, shown escaped
        {"== 1", "garbage", false},   {"!= 1", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " against " + c.shown);
        EXPECT_EQ(parseAnswerCondition(c.condition).metBy(c.shown), c.met);
    }
}

TEST(ScriptParser, EmptyScriptHasOnlyAnEmptyMainThread) {
    // Blank lines, lines of spaces and comment lines add no steps, yet threads[0] still exists, so
    // callers can index it without a check.
    Script s = parseScript("\n// nothing\n   \n");
    ASSERT_EQ(s.threads.size(), 1u);
    EXPECT_TRUE(s.threads[0].steps.empty());
}

}  // namespace
}  // namespace zelvo::host
