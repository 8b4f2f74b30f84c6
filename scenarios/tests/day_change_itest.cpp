// The change of day. A process cannot be made to live through midnight, so this scenario runs the
// library's core in the test's process on a clock whose date the test sets, with the host's site,
// the trading application stand-in and the panel program as in the other scenarios. The guard's
// first pass after midnight empties the book, clears the instruments' order times and tells the
// panel; the new day's orders start a new file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "plugin/plugin.h"
#include "plugin/requests/afl_functions.h"
#include "scenarios/tests/scenario_support.h"
#include "testsupport/temp_dir.h"

namespace zelvo::scenario {
namespace {

namespace status = protocol::orderStatus;

// Real ticks and sleeps, so the panel and the trading application work at their own pace; the
// wall clock shows what the test sets, and the tick can be moved on to bring the guard's next
// pass at once.
class DayClock final : public platform::Clock {
public:
    explicit DayClock(platform::LocalTime start) : local_(start) {}
    std::uint32_t tickMs() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
               offset_.load();
    }
    platform::LocalTime localNow() override {
        std::lock_guard lock(mutex_);
        return local_;
    }
    void sleepMs(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    void setLocal(const platform::LocalTime& t) {
        std::lock_guard lock(mutex_);
        local_ = t;
    }
    void advanceMs(std::uint32_t ms) { offset_ += ms; }

private:
    std::atomic<std::uint32_t> offset_{0};
    std::mutex mutex_;
    platform::LocalTime local_;
};

// One argument of a direct call of a handler: a text or a number.
struct Arg {
    Arg(const char* t) : isText(true), text(t) {}
    Arg(std::string t) : isText(true), text(std::move(t)) {}
    Arg(double n) : number(static_cast<float>(n)) {}
    Arg(int n) : number(static_cast<float>(n)) {}
    bool isText = false;
    std::string text;
    float number = 0;
};

// The core with the host's site on formula thread 0 of the test's thread.
class CoreFormula {
public:
    explicit CoreFormula(DayClock& clock)
        : site_(output_, clock), plugin_(PluginConfig{test::workDir(), &clock}) {
        plugin_.host.set(site_.siteInterface());
        plugin_.init();
    }
    ~CoreFormula() { plugin_.release(); }

    void chart(const host::ChartContext& chart) { thread_.thread().chart = chart; }

    AflResult call(afl::Handler handler, std::vector<Arg> args = {}) {
        std::vector<abi::AflValue> values;
        for (const Arg& a : args) {
            abi::AflValue v{};
            if (a.isText) {
                v.type = abi::kAflText;
                v.value.text = a.text.c_str();
            } else {
                v.type = abi::kAflNumber;
                v.value.number = a.number;
            }
            values.push_back(v);
        }
        return handler(plugin_.parts, AflArgs(values.data(), static_cast<int>(values.size())));
    }
    float number(afl::Handler handler, std::vector<Arg> args = {}) { return call(handler, std::move(args)).asNumber(); }
    std::string text(afl::Handler handler, std::vector<Arg> args = {}) {
        AflResult r = call(handler, std::move(args));
        return r.isText() ? r.asText() : std::string("(a number)");
    }

    Plugin& plugin() { return plugin_; }

private:
    host::MemoryLineOutput output_;
    host::HostSite site_;
    host::FormulaThreadScope thread_{0};
    Plugin plugin_;
};

TEST(DayChange, TheFirstGuardPassAfterMidnightClearsTheDayAndTheNextDayTradesAnew) {
    DayClock clock({2026, 12, 14, 9, 30, 0});
    Panel panel;
    tradeapp::SimConfig config;
    config.clock = &clock;
    auto app = startTradeApp({{"KGHM", 155.0}}, config);
    CoreFormula f(clock);
    host::ChartContext chart = chartOf("KGHM");
    chart.time = 100000;
    f.chart(chart);

    ASSERT_EQ(f.number(afl::kivInit), 0);
    ASSERT_TRUE(panel.waitForLine("NAME KGHM"));
    ASSERT_TRUE(waitUntil([&] { return (static_cast<int>(f.number(afl::kivConnection, {0})) & kiv::kLoggedIn) != 0; }));
    panel.send("<CM_TR_A TRADING=1/>");
    ASSERT_TRUE(waitUntil([&] { return f.number(afl::kivMode, {"KGHM"}) == 2; }));

    const std::string id = f.text(afl::kivBuy, {"KGHM", "", 10, 150});
    ASSERT_FALSE(id.empty()) << "lastError " << f.plugin().lastError.get();
    EXPECT_EQ(f.number(afl::kivGetSecurity, {"KGHM", 5}), 100000);
    ASSERT_EQ(protocol::loadOrderFile(test::workDir() / "orders_list.txt", 20261214).contents.orders.size(), 1u);

    // midnight passes; the guard's next pass comes at once
    clock.setLocal({2026, 12, 15, 0, 0, 5});
    const auto passes = f.plugin().session.guardPasses();
    clock.advanceMs(FixmlSession::kGuardPassMs);
    ASSERT_TRUE(panel.waitForLine("CLR Wyczyszczono stan zleceń - zmiana dat!Q"));
    ASSERT_TRUE(waitUntil([&] { return f.plugin().session.guardPasses() > passes; }));

    // yesterday's order is gone from the book, the instrument's last order time is cleared
    EXPECT_EQ(f.number(afl::kivGetStat, {id}), err::kUnknownOrder);
    EXPECT_EQ(f.number(afl::kivGetSecurity, {"KGHM", 5}), 0);
    EXPECT_TRUE(panel.waitForLine("ACTIONS 0"));
    {
        // the emptied file, saved at the change: no orders, no operations
        const auto file = protocol::loadOrderFile(test::workDir() / "orders_list.txt", 20261215);
        ASSERT_EQ(file.status, protocol::OrderFileStatus::Read);
        EXPECT_TRUE(file.contents.orders.empty());
        EXPECT_EQ(file.contents.countActions, 0);
    }
    EXPECT_EQ(panel.lines("CLR").size(), 1u);

    // the new day's first order: a bar of today, a new file
    chart.time = 90100;
    f.chart(chart);
    const std::string next = f.text(afl::kivBuy, {"KGHM", "", 5, 150});
    ASSERT_FALSE(next.empty()) << "lastError " << f.plugin().lastError.get();
    const auto file = protocol::loadOrderFile(test::workDir() / "orders_list.txt", 20261215);
    ASSERT_EQ(file.status, protocol::OrderFileStatus::Read);
    ASSERT_EQ(file.contents.orders.size(), 1u);
    EXPECT_EQ(file.contents.orders[0].ordId, next);
    EXPECT_EQ(file.contents.orders[0].tradeDate, 20261215);
    EXPECT_EQ(file.contents.countActions, 1);

    // one more pass on the same day changes nothing
    const auto later = f.plugin().session.guardPasses();
    clock.advanceMs(FixmlSession::kGuardPassMs);
    ASSERT_TRUE(waitUntil([&] { return f.plugin().session.guardPasses() > later; }));
    EXPECT_EQ(panel.lines("CLR").size(), 1u);
    EXPECT_EQ(f.number(afl::kivGetStat, {next}), status::accepted);
}

}  // namespace
}  // namespace zelvo::scenario
