// The keyword table and the lists taken from it, against the names and counts they must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plugin/host/function_table.h"
#include "wizard/core/keyword_table.h"
#include "wizard/core/wizard_lists.h"

namespace zelvo::wizard {
namespace {

using Names = std::vector<std::string>;

// A line's tag is everything after its first blank, and a line with no blank counts under the
// empty tag; for example, "abs ok" has tag "ok" and "noblank" has tag "". Names are lowercased
// before grouping, so one name spelled two ways under two tags is still caught.
TEST(KeywordTable, HasItsLinesByTagAndNoNameUnderTwoTags) {
    const WizardLists lists;
    const auto& table = lists.keywordTable();
    // The expected tag counts below add up to this size: 19 + 138 + 290 + 23 + 10 + 3 + 4 + 6 + 12
    // = 505.
    ASSERT_EQ(table.size(), 505u);
    std::map<std::string, int> byTag;
    std::map<std::string, std::set<std::string>> tagsOfName;
    for (const auto& line : table) {
        const auto blank = line.find(' ');
        const std::string tag = blank == std::string::npos ? "" : line.substr(blank + 1);
        ++byTag[tag];
        // An empty line is still counted under the empty tag but contributes no name.
        if (!line.empty()) {
            std::string lower(keywordName(line));
            for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            tagsOfName[lower].insert(tag);
        }
    }
    const std::map<std::string, int> expected = {{"kiv$", 19}, {"lang#", 138}, {"ok", 290},         {"gfx", 23},
                                                 {"param", 10}, {"exploration", 3}, {"remove-", 4}, {"warning?", 6},
                                                 {"", 12}};
    EXPECT_EQ(byTag, expected);
    // A name may repeat under the same tag, as the next check shows, but never under two tags.
    for (const auto& [name, tags] : tagsOfName) EXPECT_EQ(tags.size(), 1u) << name;
    EXPECT_EQ(std::count(table.begin(), table.end(), "graphNbarcolor lang#"), 2);
    EXPECT_EQ(keywordName("abs ok"), "abs");
    EXPECT_EQ(keywordName("noblank"), "noblank");
}

TEST(KeywordTable, DerivedListsAndRenamePairsHoldTheirNamesInOrder) {
    WizardLists lists;
    // These counts match the tags above: four names for "remove-", six for "warning?", and the
    // first nineteen plugin names for "kiv$", which are followed by the library's other functions.
    EXPECT_EQ(lists.buildRemoveList(),
              (Names{"ApplyStop", "EnableRotationalTrading", "GetBacktesterObject", "GetTradingInterface"}));
    EXPECT_EQ(lists.buildWarningList(), (Names{"#include", "#include_once", "CreateObject", "CreateStaticObject",
                                               "EnableScript", "GETSCRIPTOBJECT"}));
    EXPECT_EQ(lists.buildPluginList(),
              (Names{"kivInit", "kivBuy", "kivSell", "kivMode", "kivOnlyReverse", "kivSetInterval", "kivCancel",
                     "kivCash", "kivPositions", "kivGetStat", "kivAskStat", "kivAddTicker", "kivGetError",
                     "kivErrorDescription", "kivModify", "kivTest", "kivGetChartID", "kivBuyPEG", "kivSellPEG",
                     // the library's other functions, in the order of its table
                     "kivFreeDeposit", "kivBlockedPositions", "kivPositionsAcc", "kivBlockedPositionsAcc",
                     "kivSetChartID", "kivGetSecurity", "kivConnection", "kivSessionStat", "kivVersion", "kivFIXML",
                     "kivSetTrading", "kivSetSecurity"}));

    // With false no pair is built. With true, each of the 19 pairs still has its value equal to
    // its name, because resolveRenames has not run on these lists.
    EXPECT_TRUE(lists.buildRenameList(false).empty());
    const auto& renames = lists.buildRenameList(true);
    Names names, values;
    for (const auto& p : renames) {
        names.push_back(p.name);
        values.push_back(p.value);
    }
    const Names expected{"symbol",   "chartID", "svInit", "svCanBuy", "svCanSell", "svIdBuy", "svIdSell",
                         "svPrevTime", "isNewBar", "newBar", "mBuy",   "mSell",     "idBuy",   "idSell",
                         "pozycje",  "liczba",  "cena",   "getLimit", "getLimAkt"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(values, expected);
}

// Only membership is checked, by name against a set, so order and any extra names are left to the
// previous test.
TEST(KeywordTable, PluginListHoldsEveryFunctionOfTheLibrary) {
    WizardLists lists;
    const auto& plugin = lists.buildPluginList();
    const std::set<std::string> listed(plugin.begin(), plugin.end());
    // The loop runs over table indexes 0 to kFunctionCount - 1, and each failure reports the
    // missing name.
    for (int i = 0; i < abi::kFunctionCount; ++i) EXPECT_TRUE(listed.count(functionTable()[i].name)) << functionTable()[i].name;
}

}  // namespace
}  // namespace zelvo::wizard
