/*
 * Tests HostSite as a plug-in sees it, only through the SiteInterface it hands out. callAfl
 * answers chart questions from the calling formula thread's own ChartContext and falls back to the
 * clock for an unset date and time. Unknown functions or arguments get a warning and a zero
 * answer, while calls from foreign threads, bad frees and bad results are counted as faults.
 * Output goes to memory split into Out and Err lines, and the last tests cover the one-site rule
 * and the formatting of results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "standins/host/formula_thread.h"
#include "standins/host/host_site.h"
#include "standins/host/value_format.h"

namespace zelvo::host {
namespace {

using ::testing::ElementsAre;

// What the library sees: the site interface and nothing else.
class HostSiteTest : public ::testing::Test {
protected:
    // The local time 2026-12-14 09:30:05 is what DateNum and TimeNum report when the chart sets
    // none.
    platform::ManualClock clock{1000, {2026, 12, 14, 9, 30, 5}};
    MemoryLineOutput output;
    // Member order matters: output and clock are built before the site that is given them.
    HostSite site{output, clock};
    const abi::SiteInterface& si = site.siteInterface();

    abi::AflValue call(const char* name, std::vector<abi::AflValue> args = {}) {
        // The count comes from the vector, so the count and the arguments always agree.
        return si.callAfl(name, static_cast<int>(args.size()), args.data());
    }
    static abi::AflValue text(const char* t) { return aflText(t); }
    static abi::AflValue number(float n) { return aflNumber(n); }
    std::vector<std::string> out() const { return output.lines(Stream::Out); }
    std::vector<std::string> err() const { return output.lines(Stream::Err); }
};

TEST_F(HostSiteTest, InterfaceHasTheHostsLayout) {
    EXPECT_EQ(si.size, 80);
    EXPECT_NE(si.callAfl, nullptr);
    EXPECT_NE(si.hostAlloc, nullptr);
    EXPECT_NE(si.hostFree, nullptr);
    EXPECT_EQ(si.unused1, nullptr);
    EXPECT_EQ(si.unused6, nullptr);
    EXPECT_EQ(si.unused9, nullptr);
}

TEST_F(HostSiteTest, AnswersChartQuestionsFromTheCallingThreadsChart) {
    FormulaThreadScope thread(0);
    // The fields are in the order the calls below read them: ticker, interval, date, time, chart
    // ID, action.
    thread.thread().chart = ChartContext{"abcdefghijkl", 300, 20251213, 93000, 3, 1};
    auto name = call("Name");
    ASSERT_EQ(name.type, abi::kAflText);
    EXPECT_STREQ(aflTextOf(name), "abcdefghijkl");
    EXPECT_EQ(call("Interval", {number(0)}).value.number, 300.0f);
    // 20251213 becomes 1251213, that is 20251213 - 19000000, with the year counted from 1900.
    auto date = call("DateNum");
    EXPECT_EQ(date.type, abi::kAflNumber);
    EXPECT_EQ(date.value.number, 1251213.0f);  // 13 December 2025 as AFL counts it
    // LastValue gives back its first argument, here the date, and the 1 is ignored.
    EXPECT_EQ(call("LastValue", {date, number(1)}).value.number, 1251213.0f);
    EXPECT_EQ(call("TimeNum").value.number, 93000.0f);
    EXPECT_EQ(call("GetChartID").value.number, 3.0f);
    EXPECT_EQ(call("Status", {text("action")}).value.number, 1.0f);
    EXPECT_EQ(call("Status", {text("stocknum")}).value.number, 0.0f);
    // This compares pointers, so the lower-case name reaches the same function and returns the
    // very text the chart holds.
    EXPECT_EQ(aflTextOf(call("name")), aflTextOf(name));  // AFL names know no case
    EXPECT_TRUE(err().empty());
    EXPECT_EQ(site.faults(), 0);
}

TEST_F(HostSiteTest, UnsetDateAndTimeComeFromTheClock) {
    FormulaThreadScope thread(0);
    thread.thread().chart.ticker = "ABC";
    // Only the ticker is set, so 2026-12-14 gives 1261214 and 09:30:05 gives 93005.
    EXPECT_EQ(call("DateNum").value.number, 1261214.0f);
    EXPECT_EQ(call("TimeNum").value.number, 93005.0f);
    clock.advanceMs(60'000);
    // After the clock advances one minute, 93005 becomes 93105.
    EXPECT_EQ(call("TimeNum").value.number, 93105.0f);
}

TEST_F(HostSiteTest, LastValueGivesItsArgumentBackWhateverItIs) {
    FormulaThreadScope thread(0);
    EXPECT_EQ(call("LastValue", {number(-12.5f)}).value.number, -12.5f);
    const char* t = "keep";
    auto back = call("LastValue", {text(t), number(1)});
    EXPECT_EQ(back.type, abi::kAflText);
    EXPECT_EQ(aflTextOf(back), t);
    // With no argument at all, LastValue answers 0 and warns instead of faulting.
    EXPECT_EQ(call("LastValue").value.number, 0.0f);
    EXPECT_THAT(err(), ElementsAre("afl-host: warning: LastValue called without an argument: answered 0"));
}

TEST_F(HostSiteTest, EachFormulaThreadHasItsOwnChart) {
    // Both threads hold their chart from before either asks until after both asked: one
    // shared chart would give one of them the other's name.
    std::atomic<int> ready{0};
    std::atomic<int> asked{0};
    std::string seen[2];
    auto formula = [&](int n, const char* ticker) {
        // The scope marks this thread as formula thread 1 or 2, each with its own chart, for as
        // long as the scope lives.
        FormulaThreadScope thread(n + 1);
        thread.thread().chart.ticker = ticker;
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        seen[n] = aflTextOf(call("Name"));
        asked.fetch_add(1);
        while (asked.load() < 2) std::this_thread::yield();
    };
    std::thread a(formula, 0, "AAA");
    std::thread b(formula, 1, "BBB");
    a.join();
    b.join();
    EXPECT_EQ(seen[0], "AAA");
    EXPECT_EQ(seen[1], "BBB");
}

TEST_F(HostSiteTest, TracePrintsItsTextBehindTheThreadsPrefix) {
    {
        FormulaThreadScope thread(0);
        // _TRACE answers 0, and thread 0 prints with no prefix.
        EXPECT_EQ(call("_TRACE", {text("buy ABC 10")}).value.number, 0.0f);
    }
    std::thread([&] {
        // A thread numbered 4 prints behind "[4] ", so the prefix comes from the scope's number.
        FormulaThreadScope thread(4);
        call("_TRACE", {text("sell XYZ")});
    }).join();
    EXPECT_THAT(out(), ElementsAre("TRACE: buy ABC 10", "[4] TRACE: sell XYZ"));
}

TEST_F(HostSiteTest, UnknownFunctionsAndArgumentsAreWarnedAboutAndAnsweredZero) {
    FormulaThreadScope thread(0);
    // With action set to 3, a zero from Status("pxwidth") cannot have come from the action field.
    thread.thread().chart.action = 3;
    auto r = call("Foreign", {text("XYZ"), text("C")});
    EXPECT_EQ(r.type, abi::kAflNumber);
    EXPECT_EQ(r.value.number, 0.0f);
    EXPECT_EQ(call("Status", {text("pxwidth")}).value.number, 0.0f);
    EXPECT_EQ(call("Status").value.number, 0.0f);
    // A number where _TRACE wants text is warned about but still answered 0, and nothing reaches
    // Out.
    EXPECT_EQ(call("_TRACE", {number(1)}).value.number, 0.0f);
    EXPECT_THAT(err(), ElementsAre("afl-host: warning: unknown host function Foreign: answered 0",
                                   "afl-host: warning: Status(\"pxwidth\") is not known to this host: answered 0",
                                   "afl-host: warning: Status called without a text argument: answered 0",
                                   "afl-host: warning: _TRACE called without a text argument"));
    EXPECT_TRUE(out().empty());
    // Warnings are not faults.
    EXPECT_EQ(site.faults(), 0);
}

TEST_F(HostSiteTest, CallFromAThreadThatIsNoFormulaThreadIsAFault) {
    float interval = -1;
    // This thread has no FormulaThreadScope, yet the call is answered from a default chart whose
    // interval is 60, and it is counted as a fault marked "[?]".
    std::thread([&] { interval = call("Interval").value.number; }).join();
    EXPECT_EQ(interval, 60.0f);  // the default chart still answers
    EXPECT_EQ(site.faults(), 1);
    EXPECT_THAT(err(), ElementsAre("[?] afl-host: fault: callAfl(Interval) from a thread that is no formula thread"));
}

TEST_F(HostSiteTest, HostFreeReportsDoubleAndForeignFrees) {
    FormulaThreadScope thread(2);
    void* p = si.hostAlloc(10);
    ASSERT_NE(p, nullptr);
    si.hostFree(p);
    EXPECT_EQ(site.faults(), 0);
    // The second free of p is a double free and the local buffer is foreign, which makes two
    // faults; freeing null adds neither a fault nor a line.
    si.hostFree(p);
    char local[4];
    si.hostFree(local);
    si.hostFree(nullptr);
    EXPECT_EQ(site.faults(), 2);
    EXPECT_THAT(err(), ElementsAre("[2] afl-host: fault: hostFree of a block that was freed before (double free)",
                                   "[2] afl-host: fault: hostFree of memory that hostAlloc did not hand out"));
}

TEST_F(HostSiteTest, TakeResultShowsAndFreesTextResults) {
    FormulaThreadScope thread(0);
    auto* mem = static_cast<char*>(si.hostAlloc(12));
    std::strcpy(mem, "id \"7\"\nx");
    // A text result is shown quoted on one line with its quote and newline escaped, and its block
    // is freed, leaving no live blocks.
    EXPECT_EQ(site.takeResult(text(mem), "kivBuy"), R"("id \"7\"\nx")");
    EXPECT_EQ(site.memory().live().blocks, 0u);
    EXPECT_EQ(site.takeResult(number(40000), "kivVersion"), "40000");
    EXPECT_EQ(site.faults(), 0);

    // A static, a null, a freed and a wrongly typed result are each still shown but each counted
    // as a fault, four in all.
    EXPECT_EQ(site.takeResult(text("static"), "f"), "\"static\"");
    EXPECT_EQ(site.takeResult(text(nullptr), "g"), "<null text>");
    void* freed = si.hostAlloc(4);
    si.hostFree(freed);
    EXPECT_EQ(site.takeResult(text(static_cast<char*>(freed)), "h"), "<freed text>");
    abi::AflValue array{};
    array.type = 2;
    EXPECT_EQ(site.takeResult(array, "k"), "<type 2>");
    EXPECT_EQ(site.faults(), 4);
    EXPECT_THAT(err(), ElementsAre("afl-host: fault: text result of f was not obtained from hostAlloc",
                                   "afl-host: fault: text result of g is a null pointer",
                                   "afl-host: fault: text result of h was freed before the host got it",
                                   "afl-host: fault: result of k has type 2, neither a number (1) nor a text (3)"));
}

TEST_F(HostSiteTest, ReportsBlocksNeverFreedWithoutCountingAFault) {
    // Blocks of 7 and 5 bytes stay live, 12 bytes in 2 blocks, while the 3-byte block is freed and
    // not reported.
    si.hostAlloc(7);
    si.hostAlloc(5);
    si.hostFree(si.hostAlloc(3));
    site.reportUnfreed();
    EXPECT_THAT(err(), ElementsAre("afl-host: note: 2 block(s) of 12 byte(s) from hostAlloc were never freed"));
    EXPECT_EQ(site.faults(), 0);
}

TEST(HostSiteLifetime, OnlyOneSiteAtATime) {
    platform::ManualClock clock;
    MemoryLineOutput output;
    {
        HostSite first(output, clock);
        // A second site while the first lives throws, and once the first is destroyed a new one
        // may be built.
        EXPECT_THROW(HostSite second(output, clock), std::logic_error);
    }
    HostSite again(output, clock);  // the first one's end freed the place
}

TEST(ValueFormat, NumbersAsAflPrintsThem) {
    const std::pair<float, const char*> cases[] = {
        {40000, "40000"}, {12.5f, "12.5"}, {0, "0"}, {-0.0f, "0"}, {-9000000, "-9000000"},
        {1261214, "1261214"}, {0.1f, "0.1"}, {-0.25f, "-0.25"}, {1.5e20f, "1.5e+20"}, {3.0e-7f, "3e-07"},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(formatNumber(value), shown) << value;
}

TEST(ValueFormat, TextsQuotedOnOneLine) {
    EXPECT_EQ(quoteText(""), "\"\"");
    // Backslash, quote, CR, LF and tab are escaped, while non-ASCII bytes pass through unchanged.
    EXPECT_EQ(quoteText("a\\b\"c\r\n\td"), R"("a\\b\"c\r\n\td")");
    EXPECT_EQ(quoteText("zażółć"), "\"zażółć\"");
}

}  // namespace
}  // namespace zelvo::host
