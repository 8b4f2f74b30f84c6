// The script runner's @wait: it repeats its call until the answer meets the condition, bounded by
// the host's clock, prints the deciding answer once, and a wait that runs out stops the script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>

#include "platform/clock.h"
#include "standins/host/function_table.h"
#include "standins/host/host_functions.h"
#include "standins/host/host_site.h"
#include "standins/host/script_runner.h"

namespace zelvo::host {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the handlers below share with the test; each test starts them afresh.
std::atomic<int> calls{0};
const abi::SiteInterface* site = nullptr;
std::promise<void> releasePromise;
std::shared_future<void> released;

// Answers 1, 2, 3 ... one more on every call.
abi::AflValue count(int, abi::AflValue*) { return aflNumber(float(++calls)); }
abi::AflValue zero(int, abi::AflValue*) {
    ++calls;
    return aflNumber(0);
}
// The empty text until the third call, then an order ID, in host memory as the library gives it.
abi::AflValue placed(int, abi::AflValue*) {
    const char* text = ++calls >= 3 ? "1000001" : "";
    auto* copy = static_cast<char*>(site->hostAlloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    abi::AflValue v{};
    v.type = abi::kAflText;
    v.value.text = copy;
    return v;
}
// Lets blocked() go on, answering 0.
abi::AflValue release(int, abi::AflValue*) {
    releasePromise.set_value();
    return aflNumber(0);
}
// Answers 0 once release() has been called (bounded, so a broken test cannot hang).
abi::AflValue blocked(int, abi::AflValue*) {
    released.wait_for(std::chrono::seconds(20));
    return aflNumber(0);
}

const abi::FunctionTableEntry entries[] = {
    {"count", count, 0, 0, 0, 0, {}, nullptr},     {"zero", zero, 0, 0, 0, 0, {}, nullptr},
    {"placed", placed, 0, 0, 0, 0, {}, nullptr},   {"release", release, 0, 0, 0, 0, {}, nullptr},
    {"blocked", blocked, 0, 0, 0, 0, {}, nullptr},
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    platform::ManualClock clock;
    MemoryLineOutput output;
    HostSite hostSite{output, clock};

    void SetUp() override {
        calls = 0;
        site = &hostSite.siteInterface();
        releasePromise = {};
        released = releasePromise.get_future().share();
    }

    std::vector<WaitFailure> run(const std::string& text) {
        Script script = parseScript(text);
        bindScript(script, FunctionTable{entries});
        return ScriptRunner(hostSite, clock).run(script);
    }
    std::vector<std::string> out() const { return output.lines(Stream::Out); }
};

TEST_F(ScriptRunnerTest, AWaitCallsUntilTheAnswerMeetsItsConditionAndPrintsThatAnswerOnce) {
    struct Case {
        const char* wait;
        const char* printed;
        int calls;
        std::uint64_t slept;  // ms of the host's clock between the calls
    };
    const Case cases[] = {
        {"@wait count() >= 3 within 1000", "count() = 3", 3, 2 * ScriptRunner::kWaitPollMs},
        {"@wait count() == 1 within 0", "count() = 1", 1, 0},
        {"@wait count() & 4 within 1000", "count() = 4", 4, 3 * ScriptRunner::kWaitPollMs},
        {"@wait placed() != \"\" within 1000", "placed() = \"1000001\"", 3, 2 * ScriptRunner::kWaitPollMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        calls = 0;
        const std::uint64_t before = clock.totalSleptMs();
        EXPECT_THAT(run(std::string(c.wait) + "\ncount();\n"), IsEmpty());
        EXPECT_EQ(out().at(out().size() - 2), c.printed);
        EXPECT_EQ(calls, c.calls + 1);  // and the line after it ran
        EXPECT_EQ(clock.totalSleptMs() - before, c.slept);
    }
    // every text answer went back to the host
    EXPECT_EQ(hostSite.memory().live().blocks, 0u);
}

TEST_F(ScriptRunnerTest, AWaitThatRunsOutPrintsTheLastAnswerAndStopsTheScript) {
    const auto failures = run("count();\n"
                              "@wait zero() != 0 within 120 // never\n"
                              "count();\n"
                              "@thread 1\n"
                              "count();\n");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].line, 2);
    EXPECT_EQ(failures[0].reason, "@wait: zero() answered 0, not != 0, within 120 ms");
    EXPECT_THAT(out(), ElementsAre("count() = 1", "zero() = 0"));
    // calls at 0, 50, 100 and at the bound; nothing ran after it, on no thread
    EXPECT_EQ(calls, 1 + 4);
    EXPECT_EQ(clock.totalSleptMs(), 120u);
}

TEST_F(ScriptRunnerTest, AFailedWaitEndsTheWaitsOfOtherThreadsAtTheirNextLook) {
    // Thread 2 waits with a bound it would take the host's clock minutes to reach; thread 1's
    // wait fails at once, and thread 2 gives up instead of failing on its own.
    const auto failures = run("@thread 1\n"
                              "@wait release() == 1 within 0\n"
                              "@thread 2\n"
                              "@wait blocked() == 1 within 1000000000\n"
                              "count();\n");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].line, 2);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(out(), ElementsAre("[1] release() = 0"));
}

}  // namespace
}  // namespace zelvo::host
