// The upper-case form of a chart's ticker.
#include <gtest/gtest.h>

#include <string>

#include "plugin/base/ticker.h"

using namespace zelvo;

TEST(UpperTickerTest, Cases) {
    const std::string thirty = "abcdefghijklmnopqrstuvwxyzabcd";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"kghm", "KGHM"},
        {"Pkn-Orlen_1", "PKN-ORLEN_1"},
        {"", ""},
        {"żubr", "żUBR"},  // only ASCII letters change
        {thirty, "ABCDEFGHIJKLMNOPQRSTUVWXYZABC"},
        {thirty.substr(0, 29), "ABCDEFGHIJKLMNOPQRSTUVWXYZABC"},
        // the 29-byte limit never cuts a two-byte character: it is left out whole
        {std::string(28, 'a') + "ż", std::string(28, 'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(upperTicker(c.in), c.out);
    }
}
