// afl-host run as a process against the test plug-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "standins/host/tests/host_process_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::host {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using test::ProcessResult;

fs::path aflHost() { return zelvo::test::builtProgram("afl-host"); }
// A variant selects another build of the test plug-in: "_noinit" gives host_test_plugin_noinit.so.
fs::path testPlugin(const std::string& variant = "") {
    return zelvo::test::builtProgram("host_test_plugin" + variant + ".so");
}

// The script is written into the work folder, but only its bare name is returned, so afl-host
// finds it relative to the folder it starts in.
std::string writeScript(const std::string& text, const std::string& name = "script.afl") {
    std::ofstream(zelvo::test::workDir() / name, std::ios::binary) << text;
    return name;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script name goes last, after --plugin and any extra options.
ProcessResult runHost(const std::string& script, std::vector<std::string> extra = {},
                      const fs::path& plugin = testPlugin()) {
    std::vector<std::string> args{"--plugin", plugin.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(writeScript(script));
    return test::runProgram(aflHost(), args);
}

const char* const kEvents = "host_test_plugin.events";

// The test plug-in notes Init and Release in its work folder; every test starts without notes.
class AflHost : public ::testing::Test {
protected:
    // Removing the file lets a test read its absence as proof that Init never ran.
    void SetUp() override { fs::remove(zelvo::test::workDir() / kEvents); }
};

TEST_F(AflHost, RunsEachCallAndPrintsItsResult) {
    // The C++ literal puts tpEcho("say \"hi\"") ; into the script. The printed call drops the
    // blanks before ';' and the comment, and TPVERSION answering like tpVersion shows that
    // function names match regardless of letter case.
    auto r = runHost("// orders\n"
                     "tpVersion();\n"
                     "  tpEcho(\"say \\\"hi\\\"\") ;  // trailing comment\n"
                     "\n"
                     "tpOrder(\"ABC\", \"\", 10, 12.5);\n"
                     "tpOrder(\"ABC\", \"acc\", -3, -0.5, 1);\n"
                     "tpOrder(\"ABC\", \"acc\", 1, 2, 3, 4);\n"
                     "tpSleep(0);\n"
                     "TPVERSION();\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // With four arguments the two optional numbers come back as 7 and 9.5; with five, only the
    // last is missing and reads 9.5.
    EXPECT_THAT(r.outLines(), ElementsAre("tpVersion() = 40000",
                                          R"(tpEcho("say \"hi\"") = "say \"hi\"")",
                                          R"(tpOrder("ABC", "", 10, 12.5) = "6:ABC||10|12.5|7|9.5")",
                                          R"(tpOrder("ABC", "acc", -3, -0.5, 1) = "6:ABC|acc|-3|-0.5|1|9.5")",
                                          R"(tpOrder("ABC", "acc", 1, 2, 3, 4) = "6:ABC|acc|1|2|3|4")",
                                          "tpSleep(0) = 0",
                                          "TPVERSION() = 40000"));
    EXPECT_EQ(r.err, "");  // every text result came from hostAlloc and was freed by the host
    // The library is initialised once and released once over the whole run.
    EXPECT_EQ(readText(zelvo::test::workDir() / kEvents), "init\nrelease\n");
}

TEST_F(AflHost, AnswersChartCallsFromTheScriptsChart) {
    // date=20251213 comes back as 1251213, which is 19000000 less, and time=093000 as 93000.
    // action, which is not given, reads 1. The second @chart replaces the whole chart, so tpName
    // then answers "XYZ".
    auto r = runHost("@chart abc interval=300 date=20251213 time=093000 id=3\n"
                     "tpName();\n"
                     "tpChart();\n"
                     "@chart XYZ action=2\n"
                     "tpName();\n"
                     "tpUnknownHost();\n"
                     "tpTrace(\"buy ABC 10\");\n"
                     "tpInitCalls();\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.outLines(),
                ElementsAre(R"(tpName() = "abc")",
                            R"(tpChart() = "interval=300 date=1251213 time=93000 id=3 action=1 stocknum=0")",
                            R"(tpName() = "XYZ")", "tpUnknownHost() = 0", "TRACE: buy ABC 10",
                            "tpTrace(\"buy ABC 10\") = 0", "tpInitCalls() = 1"));
    // The trace text is the library's to keep; it is noted, not a fault.
    EXPECT_THAT(r.errLines(), ElementsAre("afl-host: warning: unknown host function NoSuchHostFunction: answered 0",
                                          "afl-host: note: 1 block(s) of 11 byte(s) from hostAlloc were never freed"));
}

TEST_F(AflHost, EachThreadAsksForItsOwnChart) {
    // Both threads set their chart and wait before asking: a chart shared between threads
    // would hand one of them the other's name.
    auto r = runHost("@chart MAIN\n"
                     "tpName();\n"
                     "@thread 1\n"
                     "@chart AAA\n"
                     "@sleep 50\n"
                     "tpName();\n"
                     "tpTrace(\"one\");\n"
                     "@thread 2\n"
                     "@chart BBB id=7\n"
                     "@sleep 50\n"
                     "tpName();\n"
                     "@thread 1\n"
                     "tpSleep(1);\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = r.outLines();
    // The six lines are MAIN, three from thread 1's first part, thread 2's name, and the tpSleep
    // from the second "@thread 1", which is appended to thread 1's block. Apart from the first
    // line the threads' order is not fixed, so the rest is checked with Contains.
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(lines[0], R"(tpName() = "MAIN")");  // thread 0 runs before the others start
    EXPECT_THAT(lines, Contains(R"([1] tpName() = "AAA")"));
    EXPECT_THAT(lines, Contains(R"([2] tpName() = "BBB")"));
    EXPECT_THAT(lines, Contains("[1] TRACE: one"));
    EXPECT_THAT(lines, Contains(R"([1] tpTrace("one") = 0)"));
    EXPECT_THAT(lines, Contains("[1] tpSleep(1) = 1"));
    EXPECT_EQ(readText(zelvo::test::workDir() / kEvents), "init\nrelease\n");
}

TEST_F(AflHost, ManyThreadsNeverMixTheirLines) {
    std::string script;
    // Six threads make 80 calls each. The 200-letter echoes use a different letter per thread, so
    // any two lines written into each other would fail the comparison below.
    for (int t = 1; t <= 6; ++t) {
        script += "@thread " + std::to_string(t) + "\n@chart T" + std::to_string(t) + "\n";
        for (int i = 0; i < 40; ++i) script += "tpName();\ntpEcho(\"" + std::string(200, char('a' + t)) + "\");\n";
    }
    auto r = runHost(script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 6u * 80u);
    for (const auto& line : lines) {
        ASSERT_EQ(line.front(), '[') << line;
        // A single digit is enough because thread numbers only go up to 6.
        int t = line[1] - '0';
        const std::string prefix = std::string("[").append(std::to_string(t)).append("] ");
        const std::string text(200, char('a' + t));
        EXPECT_TRUE(line == prefix + "tpName() = \"T" + std::to_string(t) + "\"" ||
                    line == prefix + "tpEcho(\"" + text + "\") = \"" + text + "\"")
            << line;
    }
}

TEST_F(AflHost, WaitRepeatsItsCallAndAWaitThatRunsOutEndsInExitCodeFour) {
    // The wait's call repeats until it answers 3, and only that answer is printed; the plain call
    // after it then sees the fourth count.
    auto r = runHost("@wait tpCount() >= 3 within 20000 // the third call meets it\n"
                     "tpCount();\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.outLines(), ElementsAre("tpCount() = 3", "tpCount() = 4"));
    EXPECT_EQ(r.err, "");

    fs::remove(zelvo::test::workDir() / kEvents);
    r = runHost("tpVersion();\n"
                "@wait tpVersion() == 1 within 100\n"
                "tpVersion();\n");
    // A wait that runs out gives exit code 4 and prints its last answer. The rest of the script is
    // skipped, so there is no third line, and the error names the script and the wait's line.
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_THAT(r.outLines(), ElementsAre("tpVersion() = 40000", "tpVersion() = 40000"));
    EXPECT_EQ(r.err, "script.afl:2: @wait: tpVersion() answered 40000, not == 1, within 100 ms\n");
    EXPECT_EQ(readText(zelvo::test::workDir() / kEvents), "init\nrelease\n");  // released all the same
}

TEST_F(AflHost, BadScriptStopsBeforeAnyCall) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"tpEcho(\"x\")", "missing ';' after the call"},
        {"tpNope();", "unknown function tpNope"},
        {"tpEcho(5);", "argument 1 of tpEcho must be a text"},
        {"tpOrder(\"A\", \"B\", \"10\", 1);", "argument 3 of tpOrder must be a number"},
        {"tpOrder(\"A\", \"B\", 1);", "tpOrder takes 4 to 6 arguments (2 texts, 2 numbers, 2 optional numbers), 3 given"},
        {"tpVersion(1);", "tpVersion takes 0 arguments (0 texts, 0 numbers), 1 given"},
        {"@thread x", "@thread takes one thread number, 1 or more"},
        {"@wait tpNope() == 1 within 10", "unknown function tpNope"},
        {"@wait tpEcho(5) == 1 within 10", "argument 1 of tpEcho must be a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove(zelvo::test::workDir() / kEvents);
        auto r = runHost(std::string("tpVersion();\n@thread 1\n") + c.line + "\ntpVersion();\n");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("script.afl:3: ") + c.reason + "\n");
        EXPECT_FALSE(fs::exists(zelvo::test::workDir() / kEvents)) << "the library was initialised";
    }
}

TEST_F(AflHost, RefusesALibraryItCannotUse) {
    // Exit code 3 covers a file that is missing, a library without Init, a wrong description size,
    // a wrong plug-in type, and afl-host's own executable, which does not load as a library.
    const std::pair<fs::path, std::string> cases[] = {
        {zelvo::test::workDir() / "missing.so", "cannot load " + (zelvo::test::workDir() / "missing.so").string()},
        {testPlugin("_noinit"), testPlugin("_noinit").string() + " does not export Init"},
        {testPlugin("_size148"), testPlugin("_size148").string() + ": plug-in description has size 148, expected 152"},
        {testPlugin("_type2"), testPlugin("_type2").string() + ": plug-in type 2, expected 1 (AFL functions)"},
        {aflHost(), "cannot load " + aflHost().string()},
    };
    for (const auto& [plugin, message] : cases) {
        SCOPED_TRACE(plugin);
        auto r = runHost("tpVersion();\n", {}, plugin);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_THAT(r.errLines()[0], HasSubstr("afl-host: " + message));
        EXPECT_FALSE(fs::exists(zelvo::test::workDir() / kEvents));
    }
}

TEST_F(AflHost, MisuseOfHostMemoryEndsInExitCodeOne) {
    struct Case {
        const char* call;
        const char* result;
        const char* fault;
    };
    // Each misuse is reported as a fault and counted, but the script still runs its last line, and
    // the exit code is 1. A fault from a thread that is no formula thread is tagged "[?]".
    const Case cases[] = {
        {"tpDoubleFree();", "tpDoubleFree() = 1", "afl-host: fault: hostFree of a block that was freed before (double free)"},
        {"tpForeignFree();", "tpForeignFree() = 2", "afl-host: fault: hostFree of memory that hostAlloc did not hand out"},
        {"tpStaticText();", "tpStaticText() = \"static\"",
         "afl-host: fault: text result of tpStaticText was not obtained from hostAlloc"},
        {"tpForeignThread();", "tpForeignThread() = 60",
         "[?] afl-host: fault: callAfl(Interval) from a thread that is no formula thread"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        auto r = runHost(std::string("tpVersion();\n") + c.call + "\ntpVersion();\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_THAT(r.outLines(), ElementsAre("tpVersion() = 40000", c.result, "tpVersion() = 40000"));
        EXPECT_THAT(r.errLines(), ElementsAre(c.fault, "afl-host: 1 fault(s) in the library's use of the host"));
        EXPECT_EQ(readText(zelvo::test::workDir() / kEvents), "init\nrelease\n");
        fs::remove(zelvo::test::workDir() / kEvents);
    }
}

TEST_F(AflHost, DoubleFreeOnAFormulaThreadIsReportedBehindItsPrefix) {
    // Output and fault both carry the "[3] " prefix of the thread that made the call.
    auto r = runHost("@thread 3\ntpDoubleFree();\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.outLines(), ElementsAre("[3] tpDoubleFree() = 1"));
    EXPECT_THAT(r.errLines(), Contains("[3] afl-host: fault: hostFree of a block that was freed before (double free)"));
}

TEST_F(AflHost, WorksInTheWorkFolderWithPathsFromWhereItStarted) {
    zelvo::test::TempDir work("host-work");
    // A relative plugin path names the library as seen from where afl-host was started.
    const fs::path relativePlugin = fs::relative(testPlugin(), zelvo::test::workDir());
    ASSERT_FALSE(relativePlugin.is_absolute());
    auto r = runHost("tpCwd();\n", {"--workdir", work.path().string()}, relativePlugin);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.outLines(), ElementsAre("tpCwd() = \"" + fs::canonical(work.path()).string() + "\""));
    EXPECT_EQ(readText(work.path() / kEvents), "init\nrelease\n");
    EXPECT_FALSE(fs::exists(zelvo::test::workDir() / kEvents));
}

TEST_F(AflHost, LoadsZelvoLibraryNextToItselfByDefault) {
    zelvo::test::TempDir install("host-install");
    // Without --plugin, afl-host loads a library of a fixed name from its own folder, here a
    // temporary folder holding copies of both files.
    fs::copy_file(aflHost(), install.path() / "afl-host");
    fs::copy_file(testPlugin(), install.path() / "zelvoAB64.so");
    auto r = test::runProgram(install.path() / "afl-host", {writeScript("tpVersion();\n")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.outLines(), ElementsAre("tpVersion() = 40000"));

    // Once that library is removed, the same start fails with exit code 3 and the loader's own
    // message.
    fs::remove(install.path() / "zelvoAB64.so");
    // script.afl is still in the work folder from the writeScript call above.
    r = test::runProgram(install.path() / "afl-host", {"script.afl"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "afl-host: cannot load " + (install.path() / "zelvoAB64.so").string() +
                         ": cannot open shared object file: No such file or directory\n");
}

TEST_F(AflHost, CommandLineMistakesEndInExitCodeTwo) {
    // No arguments, an option missing its value, an unknown option and two scripts are all usage
    // errors.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--plugin"},
        {"--frobnicate", "script.afl"},
        {"a.afl", "b.afl"},
    };
    for (const auto& args : cases) {
        auto r = test::runProgram(aflHost(), args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.errLines(), Contains("usage: afl-host [--plugin PATH] [--workdir DIR] SCRIPT"));
    }
    // A missing script or work folder also gives exit code 2, while --help prints the usage line
    // to standard output and exits 0.
    auto r = test::runProgram(aflHost(), {"--plugin", testPlugin().string(), "no-such.afl"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("afl-host: cannot read script no-such.afl: No such file or directory"));
    r = runHost("tpVersion();\n", {"--workdir", (zelvo::test::workDir() / "nowhere").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("afl-host: cannot change into "));
    r = test::runProgram(aflHost(), {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "usage: afl-host [--plugin PATH] [--workdir DIR] SCRIPT\n");
}

}  // namespace
}  // namespace zelvo::host
