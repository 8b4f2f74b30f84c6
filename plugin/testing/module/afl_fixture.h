#pragma once
// A module object of its own with the fake host site, for calling AFL handlers directly as the
// host would: text arguments first, then numbers.
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "plugin/requests/afl_functions.h"
#include "plugin/testing/fake_site.h"
#include "plugin/testing/module/plugin_fixture.h"

namespace zelvo::test {

// One argument record: a text, or a number of any arithmetic type as the host's float.
struct AflArg {
    AflArg(std::string text) : value(std::move(text)) {}
    AflArg(const char* text) : value(std::string(text)) {}
    template <typename T>
        requires std::is_arithmetic_v<T>
    AflArg(T number) : value(static_cast<float>(number)) {}
    std::variant<std::string, float> value;
};

struct AflFixture : PluginFixture {
    explicit AflFixture(const std::string& tag);
    ~AflFixture();

    // Calls the handler with the arguments as host records.
    AflResult call(afl::Handler handler, const std::vector<AflArg>& args);
    // A number answer of the handler (a text answer fails the test and gives NaN).
    float number(afl::Handler handler, const std::vector<AflArg>& args);

    // What the chart tells the host functions: Name() the chart's name, Status("action") and
    // GetChartID(); any other function answers the number 0.
    void chart(const std::string& name, float status = 1, float chartID = 0);
    // A chart whose last bar is at `date` (YYYYMMDD) and `time` (HHMMSS): Name(), DateNum() and
    // TimeNum() with LastValue() of them, Status("action"); any other function answers 0.
    void chartAt(const std::string& name, int date, int time);
    // Number of host calls of the function so far.
    int hostCalls(const std::string& name) const;

    // One statement notification applied as the FIXML reader would.
    void statement(const std::string& statementXml);

    static FakeSite& site() { return FakeSite::instance(); }

private:
    std::string chartName_;
};

}  // namespace zelvo::test
