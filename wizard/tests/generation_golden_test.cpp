// The headless generation: each golden source file through the whole pipeline into a generated
// formula file, compared byte for byte with its expected file; and every call of the library the
// generated formulas make, checked against the library's own function table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/host/function_table.h"
#include "testsupport/temp_dir.h"
#include "wizard/core/afl_text.h"
#include "wizard/core/formula_encoding.h"
#include "wizard/core/generation.h"
#include "wizard/core/string_list.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/tests/golden_pairs.h"

namespace zelvo::wizard {
namespace {

using test::GoldenPair;

// The source file read as the window reads it: its text, in lines, and its encoding.
SourceText readSource(const GoldenPair& pair) {
    SourceText source = decodeSource(test::readFile(test::dataPath(pair.name + ".afl")));
    source.text = joinLines(splitLines(source.text));
    return source;
}

Generation generate(const GoldenPair& pair, const SourceText& source) {
    WizardLists lists;
    return generateFormula(source.text, readSettings(pair.answers), pair.answers.showSignals.checked(),
                           test::kGoldenDate, lists);
}

class GoldenGeneration : public testing::TestWithParam<GoldenPair> {};

// ticks-activation is plain ASCII, so Windows-1250 like any formula the host writes: its formula
// comes out in Windows-1250, the wizard's own Polish letters included; the others are UTF-8.
TEST_P(GoldenGeneration, SourceFileBecomesTheExpectedFormulaFile) {
    const GoldenPair& pair = GetParam();
    const std::string expected = test::readFile(test::dataPath(pair.name + ".expected.afl"));
    ASSERT_FALSE(expected.empty()) << pair.name;
    const SourceText source = readSource(pair);
    EXPECT_EQ(source.encoding, pair.name == "ticks-activation" ? TextEncoding::windows1250 : TextEncoding::utf8);
    const Generation g = generate(pair, source);
    EXPECT_EQ(g.succeeded(), pair.name != "no-sell") << g.insertPoint;
    // What the window would write: the generated document's text, CR LF as it stands, in the
    // source's encoding.
    const std::optional<std::string> bytes = encodeText(g.formula.text(), source.encoding);
    ASSERT_TRUE(bytes.has_value());
    const auto out = zelvo::test::workDir() / (pair.name + ".afl");
    std::ofstream(out, std::ios::binary) << *bytes;
    EXPECT_EQ(test::readFile(out.string()), expected);
    EXPECT_EQ(encodeText(g.sourceLines, source.encoding), expected);
}

std::string pairName(const testing::TestParamInfo<GoldenPair>& info) {
    std::string name = info.param.name;
    for (auto& c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Wizard, GoldenGeneration, testing::ValuesIn(test::goldenPairs()), pairName);

// A call of one of the library's functions as the formula writes it.
struct LibraryCall {
    std::string name;
    std::vector<std::string> args;
};

// Past a string literal starting at `i` (a backslash escapes the next character).
std::size_t afterString(std::string_view t, std::size_t i) {
    for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    return std::min(i + 1, t.size());
}

// Past a comment starting at `i`, or `i` when none starts there.
std::size_t afterComment(std::string_view t, std::size_t i) {
    if (t.compare(i, 2, "//") == 0) return std::min(t.find('\n', i), t.size());
    if (t.compare(i, 2, "/*") == 0) {
        const auto close = t.find("*/", i + 2);
        return close == std::string_view::npos ? t.size() : close + 2;
    }
    return i;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1));
}

// The arguments of the call whose '(' stands at `open`, split at the commas of its own level.
std::vector<std::string> arguments(std::string_view t, std::size_t open) {
    std::vector<std::string> args;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < t.size();) {
        const char c = t[i];
        if (c == '"') {
            i = afterString(t, i);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) {
            const std::string last = trimmed(t.substr(start, i - start));
            if (!last.empty() || !args.empty()) args.push_back(last);
            return args;
        }
        if (c == ',' && depth == 1) {
            args.push_back(trimmed(t.substr(start, i - start)));
            start = i + 1;
        }
        ++i;
    }
    ADD_FAILURE() << "unclosed call at " << open;
    return args;
}

// Every name beginning with "kiv" followed by '(' outside comments and strings.
std::vector<LibraryCall> libraryCalls(std::string_view t) {
    std::vector<LibraryCall> calls;
    for (std::size_t i = 0; i < t.size();) {
        if (const std::size_t past = afterComment(t, i); past != i) {
            i = past;
            continue;
        }
        if (t[i] == '"') {
            i = afterString(t, i);
            continue;
        }
        if (!isWordChar(t[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < t.size() && isWordChar(t[end])) ++end;
        const std::string_view word = t.substr(i, end - i);
        std::size_t open = end;
        while (open < t.size() && isAflSpace(t[open])) ++open;
        if (word.substr(0, 3) == "kiv" && open < t.size() && t[open] == '(')
            calls.push_back({std::string(word), arguments(t, open)});
        i = end;
    }
    return calls;
}

bool isStringLiteral(std::string_view arg) { return arg.size() >= 2 && arg.front() == '"' && afterString(arg, 0) == arg.size(); }

const abi::FunctionTableEntry* tableEntry(std::string_view name) {
    for (int i = 0; i < abi::kFunctionCount; ++i)
        if (functionTable()[i].name == name) return &functionTable()[i];
    return nullptr;
}

TEST(GeneratedCalls, NameTheLibrarysFunctionsWithTheirArguments) {
    for (const auto& pair : test::goldenPairs()) {
        SCOPED_TRACE(pair.name);
        const Generation g = generate(pair, readSource(pair));
        const auto calls = libraryCalls(g.formula.text());
        if (g.succeeded()) {
            EXPECT_GE(calls.size(), 4u);  // kivInit, kivPositions…, kivBuy…, kivSell…
        }
        for (const auto& call : calls) {
            const auto* entry = tableEntry(call.name);
            ASSERT_NE(entry, nullptr) << call.name;
            const std::size_t fixed = entry->textArgs + entry->numberArgs;
            EXPECT_GE(call.args.size(), fixed) << call.name;
            EXPECT_LE(call.args.size(), fixed + entry->optionalArgs) << call.name;
            for (std::size_t k = 0; k < call.args.size(); ++k)
                EXPECT_EQ(isStringLiteral(call.args[k]), k < entry->textArgs) << call.name << " argument " << k;
        }
    }
}

TEST(GeneratedCalls, TheCheckFindsWhatItMustFind) {
    const auto calls = libraryCalls(
        "// kivBuy(1)\r\nx = \"kivSell(\"; kivInit();\r\nid = kivBuy(\"A, B\", \"\", f(1, 2), 0);\r\nkivPositionsAcc (\"X\", \"Y\");");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "kivInit");
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"\"A, B\"", "\"\"", "f(1, 2)", "0"}));
    EXPECT_EQ(calls[2].name, "kivPositionsAcc");
    EXPECT_FALSE(isStringLiteral("\"a\" + \"b\""));
}

}  // namespace
}  // namespace zelvo::wizard
