#include <gtest/gtest.h>

#include "standins/host/script.h"

namespace zelvo::host {
namespace {

const CallStep& onlyCall(const Script& s) {
    EXPECT_EQ(s.threads.size(), 1u);
    EXPECT_EQ(s.threads[0].steps.size(), 1u);
    return std::get<CallStep>(s.threads[0].steps.at(0).action);
}

struct GoodCall {
    const char* line;
    const char* name;
    const char* written;
    std::vector<Literal> args;
};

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
        SCOPED_TRACE(c.line);
        Script s = parseScript(c.line);
        const CallStep& call = onlyCall(s);
        EXPECT_EQ(call.name, c.name);
        EXPECT_EQ(call.written, c.written);
        ASSERT_EQ(call.args.size(), c.args.size());
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            EXPECT_EQ(call.args[i].isText, c.args[i].isText) << "argument " << i + 1;
            EXPECT_EQ(call.args[i].text, c.args[i].text) << "argument " << i + 1;
            EXPECT_EQ(call.args[i].number, c.args[i].number) << "argument " << i + 1;
        }
    }
}

TEST(ScriptParser, RejectsBadLinesWithTheirReason) {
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
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        try {
            parseScript(std::string("kivInit();\n// fine\n") + line + "\nkivInit();\n");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), 3);
            EXPECT_EQ(e.reason(), reason);
        }
    }
}

TEST(ScriptParser, ChartDirectiveSetsTheWholeChart) {
    Script s = parseScript("@chart abc interval=300 date=20261214 time=093000 id=3 action=2 // note\n"
                           "@chart XYZ\n");
    ASSERT_EQ(s.threads[0].steps.size(), 2u);
    const auto& full = std::get<ChartStep>(s.threads[0].steps[0].action).chart;
    EXPECT_EQ(full.ticker, "abc");
    EXPECT_EQ(full.interval, 300);
    EXPECT_EQ(full.date, 20261214);
    EXPECT_EQ(full.time, 93000);
    EXPECT_EQ(full.chartId, 3);
    EXPECT_EQ(full.action, 2);
    const auto& bare = std::get<ChartStep>(s.threads[0].steps[1].action).chart;
    const ChartContext defaults;
    EXPECT_EQ(bare.ticker, "XYZ");
    EXPECT_EQ(bare.interval, defaults.interval);
    EXPECT_FALSE(bare.date.has_value());
    EXPECT_FALSE(bare.time.has_value());
    EXPECT_EQ(bare.chartId, defaults.chartId);
    EXPECT_EQ(bare.action, defaults.action);
}

TEST(ScriptParser, ThreadBlocksCollectTheirLines) {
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
    EXPECT_TRUE(std::holds_alternative<ChartStep>(s.threads[1].steps[0].action));
    EXPECT_EQ(std::get<SleepStep>(s.threads[1].steps[1].action).milliseconds, 5);
    EXPECT_EQ(std::get<CallStep>(s.threads[1].steps[2].action).name, "b");
    EXPECT_EQ(s.threads[1].steps[2].line, 10);
    EXPECT_EQ(s.threads[2].number, 1);
    ASSERT_EQ(s.threads[2].steps.size(), 1u);
    EXPECT_EQ(std::get<CallStep>(s.threads[2].steps[0].action).name, "a");
}

TEST(ScriptParser, EmptyScriptHasOnlyAnEmptyMainThread) {
    Script s = parseScript("\n// nothing\n   \n");
    ASSERT_EQ(s.threads.size(), 1u);
    EXPECT_TRUE(s.threads[0].steps.empty());
}

}  // namespace
}  // namespace zelvo::host
