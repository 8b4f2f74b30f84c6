/*
 * Calls AFL handlers the way the host would: the fixture points the plugin's host at the
 * process-wide fake site, turns test arguments into host value records and scripts what the fake
 * site answers for chart functions. The fake site is reset when the fixture is built and when it
 * goes, so calls recorded by one test do not reach the next.
 */
#include "plugin/testing/module/afl_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <mutex>

namespace zelvo::test {

AflFixture::AflFixture(const std::string& tag) : PluginFixture(tag) {
    site().reset();
    plugin.host.set(site().interface());
}

AflFixture::~AflFixture() { site().reset(); }

AflResult AflFixture::call(afl::Handler handler, const std::vector<AflArg>& args) {
    std::vector<abi::AflValue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i].value)) {
            values[i].type = abi::kAflText;
            // The record points into the caller's string, so it stays valid only while `args`
            // lives, which covers the handler call below.
            values[i].value.text = text->c_str();
        } else {
            values[i].type = abi::kAflNumber;
            values[i].value.number = std::get<float>(args[i].value);
        }
    }
    return handler(plugin.parts, AflArgs(values.data(), static_cast<int>(values.size())));
}

float AflFixture::number(afl::Handler handler, const std::vector<AflArg>& args) {
    const AflResult result = call(handler, args);
    EXPECT_FALSE(result.isText());
    // After the failed expectation the caller still gets a number, and NaN compares unequal to any
    // value a test expects.
    return result.isText() ? std::numeric_limits<float>::quiet_NaN() : result.asNumber();
}

void AflFixture::chart(const std::string& name, float status, float chartID) {
    // The responder reads chartName_ through this, so the text pointer it hands out stays valid
    // only until the next chart() or chartAt() call or the fixture's end.
    std::lock_guard lock(site().mutex);
    chartName_ = name;
    site().responder = [this, status, chartID](const FakeSite::Call& c) {
        abi::AflValue v{};
        v.type = abi::kAflNumber;
        if (c.name == "Name") {
            v.type = abi::kAflText;
            v.value.text = chartName_.c_str();
        } else if (c.name == "Status") {
            v.value.number = status;
        } else if (c.name == "GetChartID") {
            v.value.number = chartID;
        }
        return v;
    };
}

void AflFixture::chartAt(const std::string& name, int date, int time) {
    std::lock_guard lock(site().mutex);
    chartName_ = name;
    site().responder = [this, date, time](const FakeSite::Call& c) {
        abi::AflValue v{};
        v.type = abi::kAflNumber;
        if (c.name == "Name") {
            v.type = abi::kAflText;
            v.value.text = chartName_.c_str();
        } else if (c.name == "DateNum") {
            v.value.number = 1;
        } else if (c.name == "TimeNum") {
            v.value.number = 2;
        } else if (c.name == "LastValue" && !c.args.empty()) {
            // The host asks LastValue of the series DateNum and TimeNum answered as 1 and 2; the
            // date goes back with 19000000 taken off, so 20261214 gives 1261214.
            if (std::stof(c.args[0]) == 1) v.value.number = static_cast<float>(date - 19000000);
            if (std::stof(c.args[0]) == 2) v.value.number = static_cast<float>(time);
        } else if (c.name == "Status") {
            v.value.number = 1;
        }
        return v;
    };
}

int AflFixture::hostCalls(const std::string& name) const {
    std::lock_guard lock(site().mutex);
    int n = 0;
    for (const auto& c : site().calls)
        if (c.name == name) ++n;
    return n;
}

void AflFixture::statement(const std::string& statementXml) {
    ASSERT_EQ(plugin.accounts.parseStatements(notificationXml({statementXml})), 1);
}

}  // namespace zelvo::test
