// The clear-protections dialog's list and the messages its confirmation sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/core/clear_protections.h"

using namespace zelvo;
using Texts = std::vector<std::string>;

namespace {

TEST(ClearProtections, TheListIsTheInstrumentsSortedAndOnlyTickedRowsAreSentInItsOrder) {
    panel::InstrumentRows rows;
    for (const char* ticker : {"C", "a", "B", "ab"}) rows.findOrAdd(ticker);
    const Texts listed = panel::protectionRows(rows);
    EXPECT_EQ(listed, (Texts{"a", "ab", "B", "C"}));

    EXPECT_EQ(panel::resetProtectionMessages(listed, {true, false, false, true}),
              (Texts{R"(<CM_RES_SEC PAPIER="a"/>)", R"(<CM_RES_SEC PAPIER="C"/>)"}));
    EXPECT_EQ(panel::resetProtectionMessages(listed, {false, false, false, false}), Texts{});
    EXPECT_EQ(panel::resetProtectionMessages({}, {}), Texts{});
    // a name the message must quote goes out escaped, as every message's attribute
    EXPECT_EQ(panel::resetProtectionMessages({"A\"B"}, {true}), (Texts{R"(<CM_RES_SEC PAPIER="A&quot;B"/>)"}));
}

}  // namespace
