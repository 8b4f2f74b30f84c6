#include "wizard/core/wizard_lists.h"

#include "wizard/core/keyword_table.h"

namespace zelvo::wizard {

namespace {

// Functions the library defines that the keyword table does not mark as the library's. Without
// them a formula calling, say, kivSetTrading would pass the source check and be wrapped twice.
constexpr std::string_view kMoreLibraryFunctions[] = {
    "kivFreeDeposit", "kivBlockedPositions", "kivPositionsAcc", "kivBlockedPositionsAcc",
    "kivSetChartID",  "kivGetSecurity",      "kivConnection",   "kivSessionStat",
    "kivVersion",     "kivFIXML",            "kivSetTrading",   "kivSetSecurity",
};

constexpr std::string_view kGeneratedNames[] = {
    "symbol", "chartID", "svInit",   "svCanBuy", "svCanSell", "svIdBuy", "svIdSell",
    "svPrevTime", "isNewBar", "newBar", "mBuy", "mSell", "idBuy", "idSell",
    "pozycje", "liczba", "cena", "getLimit", "getLimAkt",
};

}  // namespace

WizardLists::WizardLists()
    : keywordTable_(keywordTableLines()), removeList_(namesMarkedWith(keywordTable_, '-')) {}

std::vector<std::string>& WizardLists::buildRemoveList() { return removeList_; }

const std::vector<std::string>& WizardLists::buildPluginList() {
    if (!pluginList_) {
        pluginList_ = namesMarkedWith(keywordTable_, '$');
        pluginList_->insert(pluginList_->end(), std::begin(kMoreLibraryFunctions), std::end(kMoreLibraryFunctions));
    }
    return *pluginList_;
}

const std::vector<std::string>& WizardLists::buildWarningList() {
    if (!warningList_) warningList_ = namesMarkedWith(keywordTable_, '?');
    return *warningList_;
}

std::vector<RenamePair>& WizardLists::buildRenameList(bool fill) {
    if (fill) {
        renameList_.clear();
        for (auto name : kGeneratedNames) renameList_.push_back({std::string(name), std::string(name)});
    }
    return renameList_;
}

}  // namespace zelvo::wizard
