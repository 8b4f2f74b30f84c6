/*
 * Tests the function table that binds script calls to plug-in entries. The table looks names up
 * without regard to case, and checkCall gives the reason an argument list does not fit an entry.
 * buildArguments fills left-out optional numbers from the entry's defaults, problem() names a
 * malformed entry, and bindScript resolves every call of a parsed script across its threads. One
 * shared table, built over a single dummy handler, serves most of the tests.
 */
#include <gtest/gtest.h>

#include "standins/host/function_table.h"
#include "standins/host/host_functions.h"

namespace zelvo::host {
namespace {

// Every entry shares this handler, since the tests look only at lookup, checking and binding and
// never at what a call answers.
abi::AflValue handler(int, abi::AflValue*) { return aflNumber(0); }

// These are kivBuy's defaults in position order: 7.0 fills a left-out fifth argument and 9.5 a
// left-out sixth.
const float orderDefaults[2] = {7.0f, 9.5f};
// As the expected messages below show, the fields are the name, the handler, an array-argument
// flag, then the counts of texts, numbers and optional numbers, with the defaults for those
// optionals last.
const abi::FunctionTableEntry entries[] = {
    {"kivInit", handler, 0, 0, 0, 0, {}, nullptr},
    {"kivBuy", handler, 0, 2, 2, 2, {}, orderDefaults},
    {"kivErrorDescription", handler, 0, 0, 1, 0, {}, nullptr},
    {"kivMode", handler, 0, 1, 0, 0, {}, nullptr},
    {"withArray", handler, 1, 0, 0, 0, {}, nullptr},
    {"KIVINIT", handler, 0, 5, 0, 0, {}, nullptr},  // a later twin never wins
};
const FunctionTable table{entries};

// A Literal is a parsed script argument: its flag tells a text from a number, and only the
// matching field is set.
Literal txt(const char* t) { return Literal{true, t, 0}; }
Literal num(float n) { return Literal{false, {}, n}; }

TEST(FunctionTable, FindsNamesWithoutRegardToCaseFirstEntryWinning) {
    // Both all-lower and all-upper spellings reach the same entry.
    EXPECT_EQ(table.find("kivbuy"), &entries[1]);
    EXPECT_EQ(table.find("KIVBUY"), &entries[1]);
    // "kivinit" matches both entries[0] and the later KIVINIT, and the earlier entry in table
    // order is the one returned.
    EXPECT_EQ(table.find("kivinit"), &entries[0]);
    // Only whole names match, so neither a prefix nor a longer name finds kivBuy.
    EXPECT_EQ(table.find("kivBu"), nullptr);
    EXPECT_EQ(table.find("kivBuyX"), nullptr);
}

TEST(FunctionTable, CheckCallNamesWhatDoesNotFit) {
    struct Case {
        const abi::FunctionTableEntry* entry;
        std::vector<Literal> args;
        const char* reason;  // null: fits
    };
    // kivBuy needs 2 texts and 2 numbers and accepts up to 2 optional numbers, so 4 to 6 arguments
    // fit and 3 or 7 do not. Texts come before numbers, positions in the reasons count from 1, and
    // an empty text still counts as a text.
    const Case cases[] = {
        {&entries[1], {txt("A"), txt(""), num(1), num(2)}, nullptr},
        {&entries[1], {txt("A"), txt(""), num(1), num(2), num(3)}, nullptr},
        {&entries[1], {txt("A"), txt(""), num(1), num(2), num(3), num(4)}, nullptr},
        {&entries[1], {txt("A"), txt(""), num(1)},
         "kivBuy takes 4 to 6 arguments (2 texts, 2 numbers, 2 optional numbers), 3 given"},
        {&entries[1], {txt("A"), txt(""), num(1), num(2), num(3), num(4), num(5)},
         "kivBuy takes 4 to 6 arguments (2 texts, 2 numbers, 2 optional numbers), 7 given"},
        {&entries[1], {txt("A"), num(1), num(1), num(2)}, "argument 2 of kivBuy must be a text"},
        {&entries[1], {txt("A"), txt(""), txt("10"), num(2)}, "argument 3 of kivBuy must be a number"},
        {&entries[1], {txt("A"), txt(""), num(1), num(2), txt("0")}, "argument 5 of kivBuy must be a number"},
        {&entries[0], {}, nullptr},
        {&entries[0], {num(1)}, "kivInit takes 0 arguments (0 texts, 0 numbers), 1 given"},
        {&entries[2], {}, "kivErrorDescription takes 1 argument (0 texts, 1 number), 0 given"},
        {&entries[3], {num(1)}, "argument 1 of kivMode must be a text"},
        {&entries[4], {}, "withArray takes array arguments, which a script cannot give"},
    };
    for (const auto& c : cases) {
        // The trace names the entry and argument count, so a failure can be told apart among the
        // looped cases.
        SCOPED_TRACE(c.entry->name + std::string(" with ") + std::to_string(c.args.size()));
        auto why = checkCall(*c.entry, c.args);
        if (c.reason) {
            // ASSERT ends this case before an empty optional would be dereferenced.
            ASSERT_TRUE(why.has_value());
            EXPECT_EQ(*why, c.reason);
        } else {
            // The streamed reason is evaluated only when the expectation fails, that is, only when
            // a reason is present.
            EXPECT_FALSE(why.has_value()) << *why;
        }
    }
}

TEST(FunctionTable, BuildArgumentsFillsLeftOutOptionalsFromTheTableDefaults) {
    // Five arguments are given: the four required ones plus the first optional, which leaves only
    // the sixth to the defaults.
    std::vector<Literal> args{txt("ABC"), txt(""), num(10), num(12.5f), num(-1)};
    auto values = buildArguments(entries[1], args);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0].type, abi::kAflText);
    // This compares pointers, so the text value points at the Literal's own string, and args must
    // outlive values.
    EXPECT_EQ(aflTextOf(values[0]), args[0].text.c_str());
    EXPECT_STREQ(aflTextOf(values[1]), "");
    EXPECT_EQ(values[2].type, abi::kAflNumber);
    EXPECT_EQ(values[2].value.number, 10.0f);
    EXPECT_EQ(values[3].value.number, 12.5f);
    EXPECT_EQ(values[4].value.number, -1.0f);        // given
    EXPECT_EQ(values[5].type, abi::kAflNumber);
    EXPECT_EQ(values[5].value.number, 9.5f);         // the second default, not the first

    // With only the four required arguments, both defaults fill in, still 6 values in all.
    auto fewest = buildArguments(entries[1], {txt("A"), txt("B"), num(1), num(2)});
    ASSERT_EQ(fewest.size(), 6u);
    EXPECT_EQ(fewest[4].value.number, 7.0f);
    EXPECT_EQ(fewest[5].value.number, 9.5f);
}

TEST(FunctionTable, ProblemNamesAnUnusableEntry) {
    // The shared table passes this check, its duplicate KIVINIT included.
    EXPECT_FALSE(table.problem().has_value());
    const abi::FunctionTableEntry noDefaults[] = {{"f", handler, 0, 0, 0, 1, {}, nullptr}};
    // An entry with optional numbers must carry a defaults array, and each problem names the entry
    // by index and name.
    EXPECT_EQ(FunctionTable(noDefaults).problem(), "entry 0 (f) has optional numbers but no defaults");
    const abi::FunctionTableEntry noHandler[] = {{"f", handler, 0, 0, 0, 0, {}, nullptr},
                                                 {"g", nullptr, 0, 0, 0, 0, {}, nullptr}};
    // The check passes over the good entry 0 and reports index 1.
    EXPECT_EQ(FunctionTable(noHandler).problem(), "entry 1 (g) has no handler");
    const abi::FunctionTableEntry noName[] = {{nullptr, handler, 0, 0, 0, 0, {}, nullptr}};
    EXPECT_EQ(FunctionTable(noName).problem(), "entry 0 has no name");
}

TEST(FunctionTable, BindScriptReportsTheFirstBadLineOfAnyThread) {
    Script s = parseScript("kivInit();\n"
                           "@thread 1\n"
                           "kivBuy(\"A\", \"\", 1, 2);\n"
                           "@thread 2\n"
                           "kivMode(\"A\");\n"
                           "kivNope();\n"           // line 6
                           "@thread 1\n"
                           "kivMode(1);\n");        // line 8
    try {
        bindScript(s, table);
        // Reaching this line means bindScript accepted a script with bad calls instead of
        // throwing.
        ADD_FAILURE() << "bound";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 6);
        EXPECT_EQ(e.reason(), "unknown function kivNope");
    }

    // Threads are stored in order of appearance, so "@thread 3" becomes threads[1], and both calls
    // bind despite their changed case.
    Script good = parseScript("KIVINIT();\n@thread 3\nkivbuy(\"A\", \"\", 1, 2);\n");
    bindScript(good, table);
    // Binding writes the entry pointer into each CallStep in place, and KIVINIT binds to
    // entries[0], not to its later twin.
    EXPECT_EQ(std::get<CallStep>(good.threads[0].steps[0].action).entry, &entries[0]);
    EXPECT_EQ(std::get<CallStep>(good.threads[1].steps[0].action).entry, &entries[1]);
}

}  // namespace
}  // namespace zelvo::host
