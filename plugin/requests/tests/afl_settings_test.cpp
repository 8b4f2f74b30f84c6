// Setting functions of the formulas: registration and the per-ticker options.
#include <gtest/gtest.h>

#include <limits>

#include "plugin/testing/module/afl_fixture.h"

using namespace zelvo;
using test::AflArg;

namespace {

// Quiet NaN for numeric arguments that must be refused.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// 21 characters: refused as a ticker name by every setting function.
const std::string k21(21, 'A');

class AflSettings : public ::testing::Test, public test::AflFixture {
protected:
    // The chart has a lower-case ticker and chart ID 7; a save observer counts how often the
    // securities records are written.
    AflSettings() : AflFixture("settings") {
        chart("kghm", 1, 7);
        plugin.securities.setSaveObserver([this] { ++saves; });
    }
    // Fails the test if the ticker is unknown, and returns a default record so the remaining
    // checks can still run.
    SecurityInfo record(const std::string& ticker) {
        auto r = plugin.securities.find(ticker);
        EXPECT_TRUE(r) << ticker;
        return r.value_or(SecurityInfo{});
    }
    // Registers a ticker and changes its record directly, without going through the formula
    // functions.
    void set(const std::string& ticker, std::function<void(SecurityInfo&)> change) {
        plugin.securities.add(ticker);
        plugin.securities.update(ticker, change);
    }
    bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }
    int saves = 0;
};

}  // namespace

// kivAddTicker upper-cases the name, registers it once and queues a NAME line on every call,
// repeats included; it leaves lastError alone.
TEST_F(AflSettings, AddTickerRegistersAndNamesItToThePanel) {
    plugin.lastError.set(-5);
    EXPECT_EQ(number(afl::kivAddTicker, {"pkn"}), 0);
    EXPECT_EQ(number(afl::kivAddTicker, {""}), 0);  // the chart's ticker
    EXPECT_EQ(number(afl::kivAddTicker, {"PKN"}), 0);
    EXPECT_EQ(plugin.lastError.get(), -5);
    EXPECT_EQ(commands("NAME"), (std::vector<std::string>{"NAME PKN", "NAME KGHM", "NAME PKN"}));
    EXPECT_EQ(plugin.securities.count(), 2);
    EXPECT_EQ(record("PKN").name, "PKN");

    // "_ALL" stands for every instrument: never one of its own
    for (const std::string& bad : {k21, std::string("a b"), std::string("_ALL"), std::string("_all")}) {
        SCOPED_TRACE(bad);
        plugin.lastError.clear();
        EXPECT_EQ(number(afl::kivAddTicker, {bad}), err::kBadParameter);
        EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    }
    // A refused name is logged, queues no NAME line and registers nothing.
    EXPECT_TRUE(logHas("Nazwa waloru " + k21 + " zbyt długa!"));
    EXPECT_EQ(commands("NAME").size(), 3u);
    EXPECT_EQ(plugin.securities.count(), 2);
}

// The value is truncated toward zero (1.7 to 1, -100.9 to -100) and stored, and a save happens
// only when the stored value changes. A ticker not registered before is registered and given the
// value, so three records remain at the end.
TEST_F(AflSettings, ReverseAndIntervalAreStoredAlsoForATickerMetFirstHere) {
    set("KGHM", [](SecurityInfo&) {});
    struct Case {
        afl::Handler fn;
        std::string ticker;
        float value;
        std::string stored;  // the record changed
        std::int32_t SecurityInfo::*field;
        std::int32_t expected;
        int saves;
    } cases[] = {
        {afl::kivOnlyReverse, "kghm", 1, "KGHM", &SecurityInfo::reverse, 1, 1},
        {afl::kivOnlyReverse, "KGHM", 1.7f, "KGHM", &SecurityInfo::reverse, 1, 0},  // unchanged: no save
        {afl::kivSetInterval, "", 300, "KGHM", &SecurityInfo::interval, 300, 1},
        {afl::kivSetInterval, "KGHM", -100.9f, "KGHM", &SecurityInfo::interval, -100, 1},
        {afl::kivSetInterval, "KGHM", 0, "KGHM", &SecurityInfo::interval, 0, 1},
        // not registered before: registered now and the value kept
        {afl::kivOnlyReverse, "pkn", 1, "PKN", &SecurityInfo::reverse, 1, 1},
        {afl::kivSetInterval, "CDR", 60, "CDR", &SecurityInfo::interval, 60, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticker + " " + std::to_string(c.value));
        plugin.lastError.set(-5);
        saves = 0;
        // A successful setting answers 0 and clears lastError.
        EXPECT_EQ(number(c.fn, {c.ticker, c.value}), 0);
        EXPECT_EQ(plugin.lastError.get(), 0);
        EXPECT_EQ(record(c.stored).*c.field, c.expected);
        EXPECT_EQ(saves, c.saves);
    }
    EXPECT_EQ(plugin.securities.count(), 3);
}

// Every refusal sets lastError to kBadParameter, changes no stored value and registers no ticker;
// NaN and a value beyond the integer range are refused like a bad name.
TEST_F(AflSettings, ReverseAndIntervalRefusals) {
    set("KGHM", [](SecurityInfo& s) { s.interval = 60; });
    struct Case {
        afl::Handler fn;
        std::string ticker;
        float value;
        float answer;
    } cases[] = {
        {afl::kivOnlyReverse, k21, 1, err::kBadParameter},
        {afl::kivSetInterval, k21, 300, err::kWrongInterval},  // the answer differs, the error not
        {afl::kivOnlyReverse, "A B", 1, err::kBadParameter},
        {afl::kivOnlyReverse, "KGHM", kNaN, err::kBadParameter},
        {afl::kivSetInterval, "KGHM", kNaN, err::kBadParameter},
        {afl::kivSetInterval, "KGHM", 3e9f, err::kBadParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticker + " " + std::to_string(c.value));
        plugin.lastError.clear();
        EXPECT_EQ(number(c.fn, {c.ticker, c.value}), c.answer);
        EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    }
    EXPECT_EQ(record("KGHM").interval, 60);
    EXPECT_EQ(record("KGHM").reverse, 0);
    EXPECT_EQ(plugin.securities.count(), 1);
}

// The first call registers the ticker and answers kNoSecurity without an error; the second binds
// the host's chart ID 7, logs it and returns it.
TEST_F(AflSettings, ChartIdIsBoundOnceAndNeverReplaced) {
    // -1: the chart the formula runs on (GetChartID answers 7)
    EXPECT_EQ(number(afl::kivSetChartID, {"KGHM", -1.0f}), err::kNoSecurity);  // registered now
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_EQ(number(afl::kivSetChartID, {"kghm", -1.0f}), 7);
    EXPECT_EQ(record("KGHM").chartID, 7);
    EXPECT_TRUE(logHas("KGHM chartID 7 \r\n"));

    struct Case {
        int security;
        float asked;
        float answer;
        const char* log;
    } cases[] = {
        {31, 7, 7, nullptr},
        {31, 9, err::kWrongChartID, "KGHM Błąd zmiany chartID 7 \r\n"},
        {31, -1, 7, nullptr},  // the current chart is the bound one
        {30, 9, 7, "KGHM Nie można zmienić chartID 7 \r\n"},
        {0, 9.5f, 7, "KGHM Nie można zmienić chartID 7 \r\n"},
    };
    // Once bound, the chartID never changes. With protection bits 31, asking for the bound ID or
    // -1 returns it silently and another ID gives kWrongChartID with a log line; with bits 30 or
    // 0, any other ID returns the bound one and logs the refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.security) + " " + std::to_string(c.asked));
        plugin.securities.update("KGHM", [&](SecurityInfo& s) { s.security = c.security; });
        const auto before = logText();
        EXPECT_EQ(number(afl::kivSetChartID, {"KGHM", c.asked}), c.answer);
        const auto added = logText().substr(before.size());
        if (c.log)
            EXPECT_NE(added.find(c.log), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("chartID"), std::string::npos) << added;
        EXPECT_EQ(record("KGHM").chartID, 7);
    }

    // a given ID binds as it is, without asking the host
    set("PKN", [](SecurityInfo&) {});
    const int asks = hostCalls("GetChartID");
    EXPECT_EQ(number(afl::kivSetChartID, {"PKN", 12}), 12);
    EXPECT_EQ(hostCalls("GetChartID"), asks);

    // An over-long name and a NaN ID are both refused with kBadParameter.
    plugin.lastError.clear();
    EXPECT_EQ(number(afl::kivSetChartID, {k21, 3}), err::kBadParameter);
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    EXPECT_EQ(number(afl::kivSetChartID, {"PKN", kNaN}), err::kBadParameter);
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
}

// kivSetTrading acts only when tradingMode is 3. In modes 0 to 2 it answers kTradingSwitch, clears
// lastError, changes no flag, sends no TRADING line and registers no new ticker.
TEST_F(AflSettings, TradingSwitchOnlyInTheFormulaControlledMode) {
    set("KGHM", [](SecurityInfo& s) { s.trading = -1; });
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        plugin.tradingMode = mode;
        plugin.lastError.set(-5);
        EXPECT_EQ(number(afl::kivSetTrading, {"KGHM", 1}), err::kTradingSwitch);
        EXPECT_EQ(plugin.lastError.get(), 0);
        EXPECT_EQ(record("KGHM").trading, -1);
    }
    EXPECT_TRUE(commands("TRADING").empty());
    EXPECT_EQ(number(afl::kivSetTrading, {"NEW", 1}), err::kTradingSwitch);
    EXPECT_FALSE(plugin.securities.find("NEW"));

    plugin.tradingMode = 3;
    struct Case {
        std::string ticker;
        float flag;
        std::int32_t stored;
        std::vector<std::string> lines;
    } cases[] = {
        {"kghm", 1, 1, {"TRADING KGHM 1 "}},
        {"KGHM", 1.9f, 1, {}},  // the same flag: no line
        {"", 0, 0, {"TRADING KGHM 0 "}},
        {"KGHM", -1, -1, {"TRADING KGHM -1 "}},
        // not registered before: registered now, the flag kept and told
        {"pkn", 1, 1, {"TRADING PKN 1 "}},
        {"CDR", 0, 0, {}},
    };
    // In mode 3 the flag is truncated (1.9 to 1) and stored, and a TRADING line is sent only when
    // it differs from the previous flag. An unregistered ticker is compared with 0, so setting 0
    // on it sends nothing, though both new tickers are logged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticker + " " + std::to_string(c.flag));
        const auto before = commands("TRADING").size();
        plugin.lastError.set(-5);
        EXPECT_EQ(number(afl::kivSetTrading, {c.ticker, c.flag}), 0);
        EXPECT_EQ(plugin.lastError.get(), 0);
        const auto all = commands("TRADING");
        // Only the TRADING lines queued by this call are compared.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.lines);
        // An empty ticker writes the chart's record.
        EXPECT_EQ(record(c.ticker.empty() ? "KGHM" : c.ticker).trading, c.stored);
    }
    EXPECT_TRUE(logHas("Trading PKN włączony \r\n"));
    EXPECT_TRUE(logHas("Trading CDR wyłączony \r\n"));

    plugin.lastError.clear();
    EXPECT_EQ(number(afl::kivSetTrading, {k21, 1}), err::kBadParameter);
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
    // A NaN flag is refused, and the chart ticker's flag keeps its last value, -1.
    EXPECT_EQ(number(afl::kivSetTrading, {"KGHM", kNaN}), err::kBadParameter);
    EXPECT_EQ(record("KGHM").trading, -1);
}

// In the formula-controlled mode "_ALL" (the formula's text is upper-cased) switches every
// registered ticker; it is never registered, and the TRADING line compares the flag with that of
// no record (0).
TEST_F(AflSettings, TradingSwitchOfAllTickersInTheFormulaControlledMode) {
    plugin.tradingMode = 3;
    set("KGHM", [](SecurityInfo& s) { s.trading = -1; });
    set("PKN", [](SecurityInfo& s) { s.trading = -1; });
    struct Case {
        const char* ticker;
        float flag;
        std::int32_t stored;  // every record's flag afterwards
        std::vector<std::string> lines;
        const char* log;
    } cases[] = {
        {"_ALL", 1, 1, {"TRADING _ALL 1 "}, "Trading dla wszystkich walorów włączony"},
        {"_all", 0, 0, {}, "Trading dla wszystkich walorów wyłączony"},  // the same as no record: no line
        {"_ALL", -1, -1, {"TRADING _ALL -1 "}, "Trading kontrolowany poprzez AFL"},
        {"_ALL", 2, -1, {"TRADING _ALL 2 "}, "Trading włączony dla wybranych walorów"},  // no flag changes
    };
    // Each case checks both records against the expected flag and looks for the mode's log line
    // just after the closing bracket of the log prefix.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ticker) + " " + std::to_string(c.flag));
        const auto before = commands("TRADING").size();
        EXPECT_EQ(number(afl::kivSetTrading, {c.ticker, c.flag}), 0);
        EXPECT_EQ(plugin.lastError.get(), 0);
        const auto all = commands("TRADING");
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.lines);
        EXPECT_EQ(record("KGHM").trading, c.stored);
        EXPECT_EQ(record("PKN").trading, c.stored);
        EXPECT_TRUE(logHas(std::string("] ") + c.log + " \r\n"));
    }
    // _ALL itself never becomes a record, and no registration is logged for it.
    EXPECT_FALSE(plugin.securities.find("_ALL"));
    EXPECT_EQ(plugin.securities.count(), 2);
    EXPECT_FALSE(logHas("Dodano walor  _ALL"));

    // neither an order's registration nor a session state makes it an instrument
    EXPECT_FALSE(plugin.securities.add("_ALL"));
    EXPECT_FALSE(plugin.securities.findOrAddSecurity("_ALL"));
    EXPECT_EQ(plugin.securities.count(), 2);
}

TEST_F(AflSettings, ProtectionBits) {
    // On an unknown ticker, kivSetSecurity registers it with all five protection bits set (31) and
    // answers kNoSecurity, leaving lastError 0.
    EXPECT_EQ(number(afl::kivSetSecurity, {"KGHM", 5}), err::kNoSecurity);  // registered now
    EXPECT_EQ(plugin.lastError.get(), 0);
    EXPECT_EQ(record("KGHM").security, 31);
    struct Case {
        std::string ticker;
        float flags;
        float answer;
        std::int32_t stored;
        std::vector<std::string> lines;
        const char* log;
    } cases[] = {
        {"kghm", 5, 0, 5, {"SECURITY KGHM 5 "}, "Zmieniono zabezpieczenia KGHM b00101 \r\n"},
        {"KGHM", 5, 0, 5, {}, nullptr},  // unchanged: no line, no log
        {"KGHM", 5.9f, 0, 5, {}, nullptr},
        {"", 31, 0, 31, {"SECURITY KGHM 31 "}, "Zmieniono zabezpieczenia KGHM b11111 \r\n"},
        {"KGHM", 0, 0, 0, {"SECURITY KGHM 0 "}, "Zmieniono zabezpieczenia KGHM b00000 \r\n"},
        {"KGHM", 16, 0, 16, {"SECURITY KGHM 16 "}, "Zmieniono zabezpieczenia KGHM b10000 \r\n"},
        {"KGHM", 32, err::kBadParameter, 16, {}, nullptr},
        {"KGHM", 31.5f, err::kBadParameter, 16, {}, nullptr},  // the range is of the number itself
        {"KGHM", -0.5f, err::kBadParameter, 16, {}, nullptr},
        {"KGHM", -1, err::kBadParameter, 16, {}, nullptr},
        {"KGHM", kNaN, err::kBadParameter, 16, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticker + " " + std::to_string(c.flags));
        const auto before = commands("SECURITY").size();
        const auto logBefore = logText();
        plugin.lastError.set(-5);
        // A change queues a SECURITY line and logs the bits as five binary digits, so 5 appears as
        // b00101; setting the same value again does neither.
        EXPECT_EQ(number(afl::kivSetSecurity, {c.ticker, c.flags}), c.answer);
        // Even a refused value leaves lastError cleared.
        EXPECT_EQ(plugin.lastError.get(), 0);
        const auto all = commands("SECURITY");
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.lines);
        EXPECT_EQ(record("KGHM").security, c.stored);
        const auto added = logText().substr(logBefore.size());
        if (c.log)
            EXPECT_NE(added.find(c.log), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("Zmieniono"), std::string::npos) << added;
    }
    plugin.lastError.clear();
    // An over-long name, in contrast, sets lastError to kBadParameter.
    EXPECT_EQ(number(afl::kivSetSecurity, {k21, 5}), err::kBadParameter);
    EXPECT_EQ(plugin.lastError.get(), err::kBadParameter);
}
